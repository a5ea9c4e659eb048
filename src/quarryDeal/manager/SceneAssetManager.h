// One asset group: a name, the ordered list of its files, the scene data of
// its current load and the assets loaded so far, each kept under its name
// (the file name without folder and extension, or the name a one-off load
// gives).
//
// A load runs over later turns of the main loop, a few files per turn, and
// reports its progress as the share of listed files tried so far; a file
// that cannot be read is skipped (logged) and still counts. When every file
// has been tried the group raises ASSET_LOAD_COMPLETE with the scene data,
// unless the scene data has "notify" false. Starting a load again or
// disposing the group abandons the load under way: its remaining turns and
// its completion never run.
//
// Kinds by extension: ".json" a parsed value; ".png" with an ".xml" of the
// same name in the list an atlas, a lone ".png" one texture; ".fnt" a bitmap
// font, registered under its face name with the group's texture of that
// name as its page; ".pex" and other ".xml" parsed XML; ".mp3", ".ogg" and
// ".wav" a sound; ".zip" raw bytes. A query ("?v=1.0.0") is not part of the
// file's path or name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/events/EventDispatcher.h"

namespace platform::sound {
class Sound;
}

namespace quarryDeal::manager {

using XmlAsset = std::shared_ptr<const pugi::xml_document>;
using ZipBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class SceneAssetManager : public platform::EventDispatcher {
public:
    // Raised when a load has ended; data: the scene data as given.
    static constexpr const char* ASSET_LOAD_COMPLETE = "preloadComplete";
    // Files tried per turn of the main loop.
    static constexpr int FILES_PER_TURN = 4;

    // Called with the ratio 0..1 of files tried after each file (and once
    // with 1 for an empty load).
    using ProgressFn = std::function<void(double ratio)>;

    explicit SceneAssetManager(std::string name);
    ~SceneAssetManager() override;

    const std::string& name() const { return _name; }
    // The group's list, in load order.
    const std::vector<std::string>& paths() const { return _paths; }
    void addPath(const std::string& path) { _paths.push_back(path); }
    void setProgressHandler(ProgressFn fn) { _onProgress = std::move(fn); }

    // Loads the whole list with `sceneData` (an object or null), dropping any
    // load under way.
    void preloadAssets(const platform::Value& sceneData);
    // Adds one file under `name` to the load under way, or starts a load of
    // it alone. Used for one-off files.
    void enqueue(const std::string& path, const std::string& name);
    // Frees every asset, unregisters the group's fonts and drops the load
    // under way. The list stays.
    void dispose();
    // Frees every asset but leaves a load under way running.
    void freeAssets();

    bool isLoading() const { return _loading; }
    const platform::Value& sceneData() const { return _sceneData; }

    // Lookups; null (an empty list for getTextures) when the group has no
    // such asset. They do not log: the facade does.
    platform::display::TexturePtr getTexture(const std::string& name) const;
    // Every texture whose name begins with `prefix`, in ascending name order.
    std::vector<platform::display::TexturePtr> getTextures(const std::string& prefix) const;
    std::vector<std::string> textureNames(const std::string& prefix = "") const;
    platform::Value getJson(const std::string& name) const;
    XmlAsset getXML(const std::string& name) const;
    ZipBytes getZIP(const std::string& name) const;
    std::shared_ptr<platform::sound::Sound> getSound(const std::string& name) const;
    // Names of the fonts this group registered.
    const std::vector<std::string>& fontNames() const { return _fonts; }
    // Number of assets of every kind held now.
    std::size_t assetCount() const;

    // The file's path without its query, and its asset name.
    static std::string stripQuery(const std::string& path);
    static std::string assetNameOf(const std::string& path);

private:
    struct Entry {
        std::string path;  // without query
        std::string name;
    };
    struct PendingFont {
        std::string name, face, xml;
    };

    void startTurns();
    void runTurn(std::uint64_t generation);
    void loadEntry(const Entry& entry);
    void finish();
    bool isAtlasPart(const std::string& path) const;
    void addAtlasPicture(const std::string& stem, const std::string& name, platform::display::TexturePtr texture);
    void addAtlasXml(const std::string& stem, const std::string& name, std::string xml);
    void keepAtlas(const std::string& stem, const std::string& name, platform::display::TextureAtlasPtr atlas);
    void loadFont(const Entry& entry, std::string xml);
    bool registerFont(const PendingFont& font);
    void reportProgress(double ratio);

    std::string _name;
    std::vector<std::string> _paths;
    ProgressFn _onProgress;

    // The load under way.
    std::vector<Entry> _queue;
    std::size_t _next = 0;
    bool _loading = false;
    std::uint64_t _generation = 0;
    platform::Value _sceneData;
    platform::Lifetime _lifetime;
    // Atlas halves waiting for their partner, by path without extension.
    std::map<std::string, std::pair<std::string, platform::display::TexturePtr>> _atlasPictures;
    std::map<std::string, std::pair<std::string, std::string>> _atlasXml;
    std::vector<PendingFont> _pendingFonts;

    // Loaded assets.
    std::map<std::string, platform::display::TexturePtr> _textures;
    std::vector<std::pair<std::string, platform::display::TextureAtlasPtr>> _atlases;
    std::map<std::string, platform::Value> _json;
    std::map<std::string, XmlAsset> _xml;
    std::map<std::string, ZipBytes> _zips;
    std::map<std::string, std::shared_ptr<platform::sound::Sound>> _sounds;
    std::vector<std::string> _fonts;
};

}  // namespace quarryDeal::manager
