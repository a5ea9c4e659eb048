/*
 * Creates the asset groups, fills their lists from parsed JSON and answers lookups by asking the
 * groups in a fixed order. A load runs inside a group, and its end comes back through
 * onGroupLoaded, which turns it into an event of the facade and treats one-off files apart from
 * scene groups. The lists go in through init or initWithList before the first scene load. The
 * language loader at the end uses the same one-off path: it listens, starts a raw load and reads
 * the JSON while the completion event is still being dispatched.
 */
#include "quarryDeal/manager/MainAssetManager.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/AssetList.h"

namespace quarryDeal::manager {

using config::SceneNames;
using platform::Log;
using platform::Value;

namespace {

const char* const CHANNEL = config::ConsoleChannelNames::ASSETS_CHANNEL;

std::unique_ptr<MainAssetManager>& holder() {
    static std::unique_ptr<MainAssetManager> p;
    return p;
}

}  // namespace

// makeGroups builds one group per entry, so this list decides which groups exist as well as the
// lookup order. loadRawAsset and onGroupLoaded use the NOT_CACHED group without a null check and
// rely on its entry here.
const std::vector<std::string>& MainAssetManager::groupNames() {
    static const std::vector<std::string> names = {SceneNames::COMMON, SceneNames::TOP_HUD, SceneNames::MAP_SCENE,
                                                   SceneNames::MINIGAME_SCENE, SceneNames::NOT_CACHED};
    return names;
}

MainAssetManager& MainAssetManager::instance() {
    auto& p = holder();
    if (!p) p.reset(new MainAssetManager());
    return *p;
}

// Puts a new facade in place at once instead of leaving the holder empty. References from
// instance() and pointers from group() that were taken earlier dangle afterwards.
void MainAssetManager::resetForTests() { holder().reset(new MainAssetManager()); }

MainAssetManager::MainAssetManager() { makeGroups(); }

MainAssetManager::~MainAssetManager() = default;

void MainAssetManager::makeGroups() {
    for (const auto& name : groupNames()) {
        auto group = std::make_unique<SceneAssetManager>(name);
        // The group reports a ratio and the bus carries a percentage: 0.25 goes out as 25.
        group->setProgressHandler([](double ratio) {
            event::GameEventDispatcher::instance().dispatchEventWith(PRELOAD_PROGRESS, false,
                                                                     Value::object({{"progress", ratio * 100.0}}));
        });
        // The group's event does not have to say which group ended, because the handler carries
        // its own copy of the name. _lifetime is declared after _groups and so is destroyed before
        // them, which ends these listeners while the groups still exist.
        group->addEventListener(
            SceneAssetManager::ASSET_LOAD_COMPLETE,
            [this, name](platform::Event& e) { onGroupLoaded(name, e.data()); }, _lifetime);
        _groups[name] = std::move(group);
    }
}

Value MainAssetManager::builtInAssetList() {
    bool ok = true;
    // A parse failure is only logged; the result of the parse is returned either way.
    Value list = Value::parse(builtInAssetListText(), &ok);
    if (!ok) Log::error(CHANNEL, "the built-in asset list is not valid JSON");
    return list;
}

void MainAssetManager::init() { initWithList(builtInAssetList()); }

void MainAssetManager::initWithList(const Value& list) {
    if (_initialized) {
        Log::warn(CHANNEL, "the asset list was read already; the groups keep their lists");
        return;
    }
    // Set before the list is read, so a list without scenes also counts as read and a later call
    // adds nothing.
    _initialized = true;
    const Value& scenes = list.get("scenes");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Value& scene = scenes.at(i);
        const std::string name = scene.get("sceneName").asString();
        SceneAssetManager* g = group(name);
        if (!g) {
            Log::error(CHANNEL, "the asset list names the unknown group \"" + name + "\"; its files are not loaded");
            // Only this entry is skipped; the scenes after it are still read.
            continue;
        }
        const Value& assets = scene.get("assets");
        for (std::size_t k = 0; k < assets.size(); ++k) g->addPath(assets.at(k).asString());
    }
}

// The pointer stays owned by _groups; callers must not delete it or keep it beyond the facade.
SceneAssetManager* MainAssetManager::group(const std::string& name) const {
    auto it = _groups.find(name);
    return it == _groups.end() ? nullptr : it->second.get();
}

void MainAssetManager::preloadAssetsBySceneName(const std::string& groupName, const Value& sceneData) {
    SceneAssetManager* g = group(groupName);
    if (!g) {
        Log::error(CHANNEL, "no asset group \"" + groupName + "\" to load");
        return;
    }
    g->preloadAssets(sceneData);
}

void MainAssetManager::disposeAssetManagerBySceneName(const std::string& groupName) {
    SceneAssetManager* g = group(groupName);
    if (!g) {
        Log::error(CHANNEL, "no asset group \"" + groupName + "\" to free");
        return;
    }
    g->dispose();
}

void MainAssetManager::loadRawAsset(const std::string& name, const std::string& path) {
    group(SceneNames::NOT_CACHED)->enqueue(path, name);
}

// The end of a load, for whichever group it was. One-off loads are announced without data and
// their files dropped afterwards; scene groups keep their assets and are announced with the scene
// data.
void MainAssetManager::onGroupLoaded(const std::string& groupName, const Value& sceneData) {
    if (groupName == SceneNames::NOT_CACHED) {
        dispatchEventWith(LOAD_RAW_ASSET_COMPLETE);
        // The one-off file was read by the listeners above; it goes now. A
        // one-off load that a listener started meanwhile goes on.
        SceneAssetManager* raw = group(SceneNames::NOT_CACHED);
        // freeAssets leaves a running load alone, while dispose would drop it together with the
        // assets.
        if (raw->isLoading()) raw->freeAssets();
        else raw->dispose();
        return;
    }
    // The name is set on a copy, so the object passed to preloadAssetsBySceneName does not gain a
    // "sceneName" key. Scene data that is not an object, such as null, is replaced by an empty
    // object.
    Value data = sceneData.isObject() ? sceneData.shallowCopy() : Value::object();
    data.set("sceneName", groupName);
    dispatchEventWith(PRELOAD_COMPLETE, false, data);
}

// An unknown name gives an empty list after its own error line. The lookup then finds nothing, and
// getters that call reportMissing add a second line.
std::vector<SceneAssetManager*> MainAssetManager::lookupGroups(const std::string& groupName) const {
    std::vector<SceneAssetManager*> out;
    if (!groupName.empty()) {
        if (auto* g = group(groupName)) out.push_back(g);
        else Log::error(CHANNEL, "no asset group \"" + groupName + "\" to look in");
        return out;
    }
    for (const auto& name : groupNames()) out.push_back(group(name));
    return out;
}

void MainAssetManager::reportMissing(const char* kind, const std::string& name, const std::string& groupName) const {
    Log::error(CHANNEL, std::string("no ") + kind + " \"" + name + "\" in " +
                            (groupName.empty() ? std::string("any loaded asset group") : "the group \"" + groupName + "\""));
}

// The first hit of `get` over the groups a lookup asks, or an error line.
template <class Get>
static auto firstHit(const std::vector<SceneAssetManager*>& groups, Get get) -> decltype(get(groups.front())) {
    // Stops at the first group with a hit, so an asset in an earlier group hides one of the same
    // name in a later group. An empty list of groups gives a null result.
    for (auto* g : groups)
        if (auto hit = get(g)) return hit;
    return {};
}

bool MainAssetManager::hasTexture(const std::string& name, const std::string& groupName) const {
    return firstHit(lookupGroups(groupName), [&](SceneAssetManager* g) { return g->getTexture(name); }) != nullptr;
}

platform::display::TexturePtr MainAssetManager::getTexture(const std::string& name, const std::string& groupName) const {
    auto hit = firstHit(lookupGroups(groupName), [&](SceneAssetManager* g) { return g->getTexture(name); });
    if (!hit) reportMissing("texture", name, groupName);
    return hit;
}

std::vector<platform::display::TexturePtr> MainAssetManager::getTextures(const std::string& prefix,
                                                                          const std::string& groupName) const {
    // Lists are not merged across groups: if two groups hold textures with the prefix, only those
    // of the earlier one are returned.
    for (auto* g : lookupGroups(groupName)) {
        auto list = g->getTextures(prefix);
        if (!list.empty()) return list;
    }
    return {};
}

Value MainAssetManager::getJson(const std::string& name, const std::string& groupName) const {
    for (auto* g : lookupGroups(groupName)) {
        Value v = g->getJson(name);
        // Null is the sign for "not here", so a null value moves the search on to the next group.
        if (!v.isNull()) return v;
    }
    reportMissing("JSON asset", name, groupName);
    return Value();
}

XmlAsset MainAssetManager::getXML(const std::string& name, const std::string& groupName) const {
    auto hit = firstHit(lookupGroups(groupName), [&](SceneAssetManager* g) { return g->getXML(name); });
    if (!hit) reportMissing("XML asset", name, groupName);
    return hit;
}

ZipBytes MainAssetManager::getZIP(const std::string& name, const std::string& groupName) const {
    auto hit = firstHit(lookupGroups(groupName), [&](SceneAssetManager* g) { return g->getZIP(name); });
    if (!hit) reportMissing("bundle", name, groupName);
    return hit;
}

std::shared_ptr<platform::sound::Sound> MainAssetManager::getSound(const std::string& name,
                                                                   const std::string& groupName) const {
    // Checked before lookupGroups, which would take the empty name as a request to search all the
    // groups.
    if (groupName.empty()) {
        Log::warn(CHANNEL, "the sound \"" + name + "\" is looked up only within a named group");
        return nullptr;
    }
    auto hit = firstHit(lookupGroups(groupName), [&](SceneAssetManager* g) { return g->getSound(name); });
    if (!hit) reportMissing("sound", name, groupName);
    return hit;
}

AssetLanguageFileLoader::AssetLanguageFileLoader() {
    _listener.set([this](platform::Event&) {
        auto& facade = MainAssetManager::instance();
        // Removed before the callbacks run, so that a callback asking for another file can
        // register the listener again without losing it here.
        facade.removeEventListener(MainAssetManager::LOAD_RAW_ASSET_COMPLETE, _listener);
        // Has to be read during the event, since onGroupLoaded empties the group once the
        // listeners return. The value is kept in a local for the callbacks.
        const Value parsed = facade.group(config::SceneNames::NOT_CACHED)->getJson(LANGUAGE_ASSET);
        // The callbacks are moved out first: one that calls loadLanguageFile appends to _waiting,
        // which would otherwise change the vector being iterated.
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (auto& done : waiting)
            if (done) done(parsed);
    });
}

void AssetLanguageFileLoader::loadLanguageFile(const std::string& path,
                                               std::function<void(const Value&)> done) {
    auto& assets = MainAssetManager::instance();
    // The callback and the listener are in place before the load starts, so its end finds both.
    _waiting.push_back(std::move(done));
    assets.addEventListener(MainAssetManager::LOAD_RAW_ASSET_COMPLETE, _listener);
    assets.loadRawAsset(LANGUAGE_ASSET, path);
}

}  // namespace quarryDeal::manager
