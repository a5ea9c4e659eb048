/*
 * Loads one group's listed files a few per turn of the main loop and keeps the results in a map or
 * list per kind. A load builds _queue, startTurns schedules runTurn, and each turn passes entries
 * to loadEntry, which picks a reader by extension. Atlas halves and fonts that depend on another
 * file wait in side containers until the partner arrives or finish settles them. _generation ties
 * a scheduled turn to its load, so starting or disposing makes older turns stop. Lookups read the
 * maps and may be used while a load is still running.
 */
#include "quarryDeal/manager/SceneAssetManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/BitmapFont.h"
#include "platform/sound/Sound.h"
#include "quarryDeal/config/ConsoleChannelNames.h"

namespace quarryDeal::manager {

using platform::Log;
using platform::Value;
using platform::display::TexturePtr;

namespace {

const std::string& channel() {
    static const std::string c = config::ConsoleChannelNames::ASSETS_CHANNEL;
    return c;
}

// The extension in lower case with its dot, so "img/Hero.PNG" gives ".png". A dot before the last
// slash belongs to a folder: "v1.2/readme" gives "".
std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    // The character goes in as unsigned char because tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Cuts by length, so the stem keeps its folder and its case: "img/Hero.PNG" becomes "img/Hero".
std::string stemOf(const std::string& path) {
    const std::string ext = extensionOf(path);
    return path.substr(0, path.size() - ext.size());
}

// Binary mode keeps the bytes as stored, which zip data needs. An empty file counts as read and
// leaves `out` empty.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A miss gives a default-built value (a null pointer, or an empty Value for JSON) and, unlike
// operator[], adds no entry to the map.
template <class Map>
typename Map::mapped_type findIn(const Map& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

SceneAssetManager::SceneAssetManager(std::string name) : _name(std::move(name)) {}

// The bitmap font registry lies outside this object, so the faces have to be taken out by hand;
// the maps free themselves.
SceneAssetManager::~SceneAssetManager() {
    for (const auto& font : _fonts) platform::display::unregisterBitmapFont(font);
}

std::string SceneAssetManager::stripQuery(const std::string& path) {
    const auto q = path.find('?');
    return q == std::string::npos ? path : path.substr(0, q);
}

// The query goes first because it may hold dots: "gfx/hero.png?v=1.0.0" gives "hero", whereas
// cutting at the last dot of the full text would leave "hero.png?v=1.0". Folders are dropped too,
// so two files of one kind with the same file name share a key and the later one replaces the
// earlier.
std::string SceneAssetManager::assetNameOf(const std::string& path) {
    const std::string clean = stripQuery(path);
    const auto slash = clean.find_last_of('/');
    const std::string file = slash == std::string::npos ? clean : clean.substr(slash + 1);
    return stemOf(file);
}

// Rebuilds the queue from _paths, so one-off files still waiting in an abandoned load are dropped.
// Assets already held stay, and are replaced as files of the same name load again.
void SceneAssetManager::preloadAssets(const Value& sceneData) {
    _sceneData = sceneData;
    _queue.clear();
    _atlasPictures.clear();
    _atlasXml.clear();
    _pendingFonts.clear();
    for (const auto& path : _paths) {
        const std::string clean = stripQuery(path);
        _queue.push_back({clean, assetNameOf(clean)});
    }
    startTurns();
}

void SceneAssetManager::enqueue(const std::string& path, const std::string& name) {
    const std::string clean = stripQuery(path);
    _queue.push_back({clean, name.empty() ? assetNameOf(clean) : name});
    // A file added to a running load shares its progress and its completion event. With no load
    // running it gets one of its own, and the scene data is cleared so that the event does not
    // carry that of the previous load.
    if (!_loading) {
        _sceneData = Value();
        startTurns();
    }
}

void SceneAssetManager::startTurns() {
    // A new generation: turns and completions of an earlier load see a
    // different number and stop.
    ++_generation;
    _lifetime.reset();
    _next = 0;
    _loading = true;
    const std::uint64_t generation = _generation;
    // Even the first turn is deferred, so the caller of preloadAssets or enqueue gets control back
    // before any file is read or any progress is reported.
    platform::app::Application::instance().callLater([this, generation] { runTurn(generation); }, _lifetime);
}

void SceneAssetManager::runTurn(std::uint64_t generation) {
    if (generation != _generation || !_loading) return;
    // With no files there is no ratio to compute, so 1 is reported directly. The handler may start
    // another load, whose queue finish would clear, hence the check after it.
    if (_queue.empty()) {
        reportProgress(1.0);
        if (generation == _generation) finish();
        return;
    }
    // With 10 files and 4 per turn the turns take 4, 4 and 2 files, and progress goes 0.1, 0.2 up
    // to 1.0. The queue size is read anew on each pass, so files added meanwhile are served as
    // well, and they can make the ratio drop.
    for (int i = 0; i < FILES_PER_TURN && _next < _queue.size(); ++i) {
        // A copy, since enqueue may grow _queue and move its elements.
        const Entry entry = _queue[_next++];
        loadEntry(entry);
        reportProgress(double(_next) / double(_queue.size()));
        // A progress listener may have started a new load or disposed us.
        if (generation != _generation) return;
    }
    if (_next < _queue.size()) {
        platform::app::Application::instance().callLater([this, generation] { runTurn(generation); }, _lifetime);
        return;
    }
    finish();
}

void SceneAssetManager::reportProgress(double ratio) {
    if (_onProgress) _onProgress(ratio);
}

// Settles what is still waiting, then clears the load state and raises the event. Pictures must
// come before fonts: registerFont looks its page up through getTexture, and that page may be a
// picture stored just above.
void SceneAssetManager::finish() {
    // An atlas half whose partner never arrived: a lone picture still shows
    // as one texture; a lone description has nothing to describe.
    for (auto& [stem, picture] : _atlasPictures) {
        Log::warn(channel(), "group \"" + _name + "\": no atlas description for " + stem + ".png; kept as one texture");
        _textures[picture.first] = picture.second;
    }
    for (auto& [stem, xml] : _atlasXml)
        Log::error(channel(), "group \"" + _name + "\": atlas description " + stem + ".xml has no picture; skipped");
    _atlasPictures.clear();
    _atlasXml.clear();
    for (const auto& font : _pendingFonts)
        if (!registerFont(font))
            Log::error(channel(), "group \"" + _name + "\": font \"" + font.face + "\" has no page texture; skipped");
    _pendingFonts.clear();

    // The load state is cleared before the event goes out, so that a listener can start the next
    // load from inside its handler without this method wiping it afterwards.
    _loading = false;
    _queue.clear();
    _next = 0;
    // A copy, because a listener that starts another load replaces _sceneData while the event is
    // still being delivered. A "notify" that is missing or not a boolean lets the event through.
    const Value data = _sceneData;
    const Value& notify = data.get("notify");
    if (notify.isBool() && !notify.asBool()) return;
    dispatchEventWith(ASSET_LOAD_COMPLETE, false, data);
}

// Looks for the other half in the whole queue, including entries already tried, because they stay
// there until the load ends. The order of the two files therefore does not matter. Paths are
// compared with their folder: "ui/map.png" pairs with "ui/map.xml" but not with "map.xml".
bool SceneAssetManager::isAtlasPart(const std::string& path) const {
    const std::string stem = stemOf(path);
    const std::string ext = extensionOf(path);
    const std::string partner = stem + (ext == ".png" ? ".xml" : ".png");
    return std::any_of(_queue.begin(), _queue.end(), [&](const Entry& e) { return e.path == partner; });
}

// Pictures and sounds are read from disk by the platform; the other kinds are read into `bytes`
// first. A failure is logged and ends this entry alone, so the load goes on with the next file.
void SceneAssetManager::loadEntry(const Entry& entry) {
    const std::string full = platform::app::Application::instance().appPath(entry.path);
    const std::string ext = extensionOf(entry.path);
    auto skip = [&](const std::string& why) {
        Log::error(channel(), "group \"" + _name + "\": " + entry.path + " " + why + "; skipped");
    };

    if (ext == ".png" || ext == ".jpg") {
        TexturePtr texture = platform::display::Texture::fromFile(full);
        if (!texture) return skip("cannot be read as a picture");
        if (ext == ".png" && isAtlasPart(entry.path)) addAtlasPicture(stemOf(entry.path), entry.name, texture);
        else _textures[entry.name] = texture;
        return;
    }
    if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") {
        auto sound = platform::sound::Sound::fromFile(full);
        if (!sound) return skip("cannot be read as a sound");
        _sounds[entry.name] = sound;
        return;
    }

    std::string bytes;
    if (!readFile(full, bytes)) return skip("cannot be read");

    if (ext == ".json") {
        bool ok = true;
        Value parsed = Value::parse(bytes, &ok);
        if (!ok) return skip("is not valid JSON");
        // The atlas test has to come before the general ".xml" branch, or an atlas description
        // would be kept as plain XML and its picture would never find it.
        _json[entry.name] = parsed;
    } else if (ext == ".xml" && isAtlasPart(entry.path)) {
        addAtlasXml(stemOf(entry.path), entry.name, std::move(bytes));
    } else if (ext == ".xml" || ext == ".pex") {
        auto doc = std::make_shared<pugi::xml_document>();
        // load_buffer works on its own copy of the text, so the document outlives `bytes`.
        if (!doc->load_buffer(bytes.data(), bytes.size())) return skip("is not valid XML");
        _xml[entry.name] = doc;
    } else if (ext == ".fnt") {
        loadFont(entry, std::move(bytes));
    } else if (ext == ".zip") {
        _zips[entry.name] = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    } else {
        skip("is of no known kind");
    }
}

// Whichever half comes first waits under its stem, and the second one builds the atlas. In both
// orders the atlas takes the name of the picture.
void SceneAssetManager::addAtlasPicture(const std::string& stem, const std::string& name, TexturePtr texture) {
    auto xml = _atlasXml.find(stem);
    if (xml == _atlasXml.end()) {
        _atlasPictures[stem] = {name, std::move(texture)};
        return;
    }
    keepAtlas(stem, name, platform::display::TextureAtlas::fromXml(std::move(texture), xml->second.second));
    _atlasXml.erase(xml);
}

void SceneAssetManager::addAtlasXml(const std::string& stem, const std::string& name, std::string xml) {
    auto picture = _atlasPictures.find(stem);
    if (picture == _atlasPictures.end()) {
        _atlasXml[stem] = {name, std::move(xml)};
        return;
    }
    keepAtlas(stem, picture->second.first, platform::display::TextureAtlas::fromXml(picture->second.second, xml));
    _atlasPictures.erase(picture);
}

void SceneAssetManager::keepAtlas(const std::string& stem, const std::string& name,
                                  platform::display::TextureAtlasPtr atlas) {
    if (!atlas) {
        Log::error(channel(), "group \"" + _name + "\": atlas " + stem + " cannot be read; skipped");
        return;
    }
    // An atlas of a known name is replaced where it stands, so it keeps its rank in getTexture's
    // search, which runs from the last atlas to the first. An unreadable atlas has returned above
    // and leaves the earlier one in place.
    for (auto& [n, a] : _atlases)
        if (n == name) {
            a = std::move(atlas);
            return;
        }
    _atlases.emplace_back(name, std::move(atlas));
}

void SceneAssetManager::loadFont(const Entry& entry, std::string xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()) || !doc.child("font")) {
        Log::error(channel(), "group \"" + _name + "\": " + entry.path + " is not a font description; skipped");
        return;
    }
    // pugixml gives empty nodes for missing children, so a description without "info" or "face"
    // yields "" here and falls back to the entry's name.
    std::string face = doc.child("font").child("info").attribute("face").as_string();
    if (face.empty()) face = entry.name;
    PendingFont font{entry.name, face, std::move(xml)};
    // The page is the font's own region of the atlas loaded with it; when
    // that atlas comes later in the list the font waits for the end.
    if (!registerFont(font)) _pendingFonts.push_back(std::move(font));
}

// False means just that the page texture is not there yet: loadFont then queues the font, and
// finish reports it as missing.
bool SceneAssetManager::registerFont(const PendingFont& font) {
    TexturePtr page = getTexture(font.face);
    if (!page) return false;
    auto bitmapFont = platform::display::BitmapFont::fromXml(page, font.xml);
    if (!bitmapFont) return true;  // logged by the reader; nothing to wait for
    platform::display::registerBitmapFont(font.face, bitmapFont);
    // A face loaded again is listed once, so it is unregistered once and counts once in
    // assetCount.
    if (std::find(_fonts.begin(), _fonts.end(), font.face) == _fonts.end()) _fonts.push_back(font.face);
    return true;
}

void SceneAssetManager::dispose() {
    // Raising the number also stops a turn that is running now, when dispose is called from a
    // progress handler: runTurn compares it after each report.
    ++_generation;
    _lifetime.reset();
    _loading = false;
    _queue.clear();
    _next = 0;
    _sceneData = Value();
    _atlasPictures.clear();
    _atlasXml.clear();
    _pendingFonts.clear();
    freeAssets();
}

// Documents, zip bytes and sounds are shared pointers, so a caller that still holds one keeps it
// alive after this.
void SceneAssetManager::freeAssets() {
    for (const auto& font : _fonts) platform::display::unregisterBitmapFont(font);
    _fonts.clear();
    _textures.clear();
    _atlases.clear();
    _json.clear();
    _xml.clear();
    _zips.clear();
    _sounds.clear();
}

// A single texture wins over an atlas region of the same name.
TexturePtr SceneAssetManager::getTexture(const std::string& name) const {
    if (auto t = findIn(_textures, name)) return t;
    // A later atlas replaces an earlier one's region of the same name.
    for (auto it = _atlases.rbegin(); it != _atlases.rend(); ++it)
        if (auto t = it->second->getTexture(name)) return t;
    return nullptr;
}

// The set merges names found in several places and sorts them as text, so "walk_10" comes before
// "walk_2"; frame numbers need leading zeros to play in order. An empty prefix matches every name.
std::vector<std::string> SceneAssetManager::textureNames(const std::string& prefix) const {
    std::set<std::string> names;
    for (const auto& [name, texture] : _textures)
        if (name.rfind(prefix, 0) == 0) names.insert(name);
    for (const auto& [atlasName, atlas] : _atlases)
        for (auto& n : atlas->getNames(prefix)) names.insert(n);
    return {names.begin(), names.end()};
}

std::vector<TexturePtr> SceneAssetManager::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    for (const auto& name : textureNames(prefix))
        if (auto t = getTexture(name)) out.push_back(t);
    return out;
}

Value SceneAssetManager::getJson(const std::string& name) const { return findIn(_json, name); }

XmlAsset SceneAssetManager::getXML(const std::string& name) const { return findIn(_xml, name); }

ZipBytes SceneAssetManager::getZIP(const std::string& name) const { return findIn(_zips, name); }

std::shared_ptr<platform::sound::Sound> SceneAssetManager::getSound(const std::string& name) const {
    return findIn(_sounds, name);
}

// An atlas counts as one, however many regions it has. Halves and fonts still waiting are not
// counted.
std::size_t SceneAssetManager::assetCount() const {
    return _textures.size() + _atlases.size() + _json.size() + _xml.size() + _zips.size() + _sounds.size() +
           _fonts.size();
}

}  // namespace quarryDeal::manager
