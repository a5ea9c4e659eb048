// The asset facade: every file the game shows or plays, by name, within the
// five asset groups "common", "mapScene", "topHud", "minigameScene" and
// "notCached" (one-off files). init() fills the groups' lists from the
// asset list built into the program; a scene change loads the new scene's
// group and frees the old one; "common" is loaded at start-up and kept.
//
// Lookups take a group name, or "" to ask every group in turn (common,
// topHud, mapScene, minigameScene, notCached) and take the first hit. A name
// that no group holds gives null (an empty list for getTextures) and an
// error line; callers handle the null.
//
// Events of the facade itself:
//   PRELOAD_COMPLETE          a group's load has ended; data: a copy of the
//                             scene data plus "sceneName" (the group)
//   LOAD_RAW_ASSET_COMPLETE   the one-off file is loaded; read it with
//                             getJson(name, "notCached") in the handler,
//                             the group is emptied right after
// On the bus every load reports "preloadProgress" {progress: 0..100}.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/SceneAssetManager.h"

namespace quarryDeal::manager {

class MainAssetManager : public platform::EventDispatcher {
public:
    static constexpr const char* PRELOAD_COMPLETE = "preloadComplete";
    static constexpr const char* LOAD_RAW_ASSET_COMPLETE = "loadRawAssetComplete";
    static constexpr const char* PRELOAD_PROGRESS = "preloadProgress";
    // The group names, in the order lookups without a group ask them.
    static const std::vector<std::string>& groupNames();

    static MainAssetManager& instance();
    // A fresh facade: no lists, nothing loaded, no listeners.
    static void resetForTests();

    MainAssetManager(const MainAssetManager&) = delete;
    MainAssetManager& operator=(const MainAssetManager&) = delete;
    ~MainAssetManager() override;

    // Reads the built-in asset list. Called once at start-up, before the
    // first load; a second call is logged and changes nothing.
    void init();
    // The same with a list of the same form (tests, tools).
    void initWithList(const platform::Value& list);
    bool isInitialized() const { return _initialized; }
    // The built-in list, parsed.
    static platform::Value builtInAssetList();

    // Loads the whole list of the group with the scene data (an object or
    // null) over the next turns of the main loop; returns at once. A load of
    // the same group under way is abandoned.
    void preloadAssetsBySceneName(const std::string& group, const platform::Value& sceneData = {});
    // Frees every asset of the group and drops its load under way; the list
    // stays, so it can be loaded again.
    void disposeAssetManagerBySceneName(const std::string& group);
    // Loads one file into "notCached" under `name`; the path may carry a
    // query ("?v=1.0.0"), which is not part of the file's path.
    void loadRawAsset(const std::string& name, const std::string& path);

    platform::display::TexturePtr getTexture(const std::string& name, const std::string& group = "") const;
    std::vector<platform::display::TexturePtr> getTextures(const std::string& prefix,
                                                           const std::string& group = "") const;
    platform::Value getJson(const std::string& name, const std::string& group = "") const;
    XmlAsset getXML(const std::string& name, const std::string& group = "") const;
    // The bundle's bytes, read from the start.
    ZipBytes getZIP(const std::string& name, const std::string& group = "") const;
    // Only within a named group; null without one.
    std::shared_ptr<platform::sound::Sound> getSound(const std::string& name, const std::string& group) const;

    // Whether any group (or the named one) holds a texture of that name,
    // without an error line when none does.
    bool hasTexture(const std::string& name, const std::string& group = "") const;

    // The group of that name, or nullptr for a name outside the five.
    SceneAssetManager* group(const std::string& name) const;

private:
    MainAssetManager();
    void makeGroups();
    void onGroupLoaded(const std::string& group, const platform::Value& sceneData);
    void reportMissing(const char* kind, const std::string& name, const std::string& group) const;
    // The groups a lookup asks: the named one, or all in lookup order.
    std::vector<SceneAssetManager*> lookupGroups(const std::string& group) const;

    std::map<std::string, std::unique_ptr<SceneAssetManager>> _groups;
    bool _initialized = false;
    bool _rawPending = false;
    platform::Lifetime _lifetime;
};

// Loads language files as one-off files through the facade.
// Every file asked for is handed over at the next end of a one-off load.
class AssetLanguageFileLoader : public ILanguageFileLoader {
public:
    static constexpr const char* LANGUAGE_ASSET = "language";
    AssetLanguageFileLoader();
    void loadLanguageFile(const std::string& path, std::function<void(const platform::Value&)> done) override;

private:
    platform::Listener _listener;
    std::vector<std::function<void(const platform::Value&)>> _waiting;
};

}  // namespace quarryDeal::manager
