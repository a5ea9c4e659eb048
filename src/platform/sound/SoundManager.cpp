/*
 * Keeps a tree of sound groups and the list of voices now playing, and drives a mixer backend from
 * them. A play goes from the group to startVoice(), which decodes the sound if needed, starts a
 * channel and records a voice; the caller gets a handle that refers to the voice weakly. Mute,
 * pause and group volume are stored as plain settings, and refresh() then carries them over to the
 * running voices. Ended plays are noticed only when update() asks the backend, so counts, starts
 * and handle queries call it first.
 */
#include "platform/sound/SoundManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sound/SdlMixerBackend.h"
#include "platform/store/Store.h"

namespace platform::sound {

namespace detail {
// One play of a sound. The manager's list owns it, while handles hold weak pointers. The bare
// group pointer stays good because groups are not removed while the manager lives.
struct Voice {
    SoundManager* manager = nullptr;
    SoundGroup* group = nullptr;
    std::string soundName;
    std::shared_ptr<Sound> sound;
    // Keeps the decoded data alive for as long as the mixer may read it.
    std::shared_ptr<const void> data;
    int channel = -1;
    bool looped = false;
    // The volume of this play alone; group volumes are multiplied in when it is sent to the mixer.
    double volume = 1.0;
    // The hold state last sent to the backend, which lets refresh() send only changes.
    bool held = false;
    std::uint64_t id = 0;
};
}  // namespace detail

namespace {
const char* CHANNEL = "sound";
const char* MUTED_KEY = "muted";

std::unique_ptr<SoundManager>& managerSlot() {
    static std::unique_ptr<SoundManager> m;
    return m;
}
std::shared_ptr<MixerBackend>& backendOverride() {
    static std::shared_ptr<MixerBackend> b;
    return b;
}
double clampVolume(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

// ---------------------------------------------------------------- instance

std::shared_ptr<detail::Voice> SoundInstance::live() const {
    // Locking is not enough to call a play live: its voice must also still be in the manager's
    // list once ended plays have been dropped. The local pointer keeps the voice alive while
    // update() may erase it from that list.
    auto v = _voice.lock();
    if (!v) return nullptr;
    auto& voices = v->manager->_voices;
    v->manager->update();
    return std::find(voices.begin(), voices.end(), v) != voices.end() ? v : nullptr;
}

bool SoundInstance::isPlaying() const { return live() != nullptr; }

bool SoundInstance::isHeld() const {
    auto v = live();
    return v && v->held;
}

void SoundInstance::stop() {
    if (auto v = live()) v->manager->stopVoice(v);
}

void SoundInstance::setVolume(double volume) {
    if (auto v = live()) {
        v->volume = clampVolume(volume);
        v->manager->_backend->setVolume(v->channel, v->volume * v->group->effectiveVolume());
    }
}

// ---------------------------------------------------------------- group

SoundGroup::SoundGroup(SoundManager& manager, SoundGroup* parent, std::string name)
    : _manager(manager), _parent(parent), _name(std::move(name)) {}

std::string SoundGroup::path() const { return _parent ? _parent->path() + "/" + _name : _name; }

SoundGroup& SoundGroup::group(const std::string& name) {
    // Groups sit behind unique_ptr, so references handed out earlier stay valid as more groups are
    // added.
    auto& slot = _groups[name];
    if (!slot) slot = std::make_unique<SoundGroup>(_manager, this, name);
    return *slot;
}

SoundGroup* SoundGroup::findGroup(const std::string& name) const {
    auto it = _groups.find(name);
    return it == _groups.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundGroup::groupNames() const {
    std::vector<std::string> names;
    for (const auto& [n, g] : _groups) names.push_back(n);
    return names;
}

void SoundGroup::addSound(const std::string& name, std::shared_ptr<Sound> sound) {
    if (!sound) {
        Log::warn(CHANNEL, "no sound data for '" + name + "' in group " + path());
        return;
    }
    // Voices are matched by group and name, so plays of the old sound left running would be
    // counted as plays of the new one.
    if (_sounds.count(name)) stop(name);
    // Decoding now spares the first play the wait. The result is not needed here: a sound that
    // fails to decode is still added, and playing it gives an invalid handle.
    if (_manager._deviceOpen) _manager.decode(*sound);
    _sounds[name] = std::move(sound);
}

bool SoundGroup::hasSound(const std::string& name) const { return _sounds.count(name) != 0; }

std::vector<std::string> SoundGroup::soundNames() const {
    std::vector<std::string> names;
    for (const auto& [n, s] : _sounds) names.push_back(n);
    return names;
}

void SoundGroup::removeSound(const std::string& name) {
    stop(name);
    _sounds.erase(name);
}

void SoundGroup::removeAll() {
    // This already silences the subgroups; the recursion below is needed to empty their sound
    // lists.
    stopAll();
    _sounds.clear();
    for (auto& [n, g] : _groups) g->removeAll();
}

SoundInstance SoundGroup::play(const std::string& name, double volume) { return start(name, volume, false); }
SoundInstance SoundGroup::loop(const std::string& name, double volume) { return start(name, volume, true); }

SoundInstance SoundGroup::start(const std::string& name, double volume, bool looped) {
    auto it = _sounds.find(name);
    if (it == _sounds.end()) {
        // The key includes the group path, so the same missing name in two groups is logged once
        // for each.
        _manager.logOnce("missing:" + path() + "/" + name, "no sound '" + name + "' in group " + path());
        return {};
    }
    return _manager.startVoice(*this, name, it->second, clampVolume(volume), looped);
}

void SoundGroup::stop(const std::string& name) { _manager.stopWhere(this, &name); }
void SoundGroup::stopAll() { _manager.stopWhere(this, nullptr); }
bool SoundGroup::isPlaying(const std::string& name) const { return instanceCount(name) > 0; }
// Goes through the manager, which drops ended plays before counting.
std::size_t SoundGroup::instanceCount(const std::string& name) const { return _manager.countWhere(this, &name); }
std::size_t SoundGroup::instanceCount() const { return _manager.countWhere(this, nullptr); }

void SoundGroup::setMuteId(const std::string& id) {
    _muteId = id;
    // Clearing the group's own flag keeps an earlier mute from coming back when the id is later
    // taken away.
    _ownMuted = false;
    _manager.refresh();
}

void SoundGroup::setMuted(bool muted) {
    // With an id the manager's table holds the state, so this group's own flag is left alone and
    // its refresh reaches every group with that id.
    if (!_muteId.empty()) {
        _manager.setMuted(_muteId, muted);
        return;
    }
    _ownMuted = muted;
    _manager.refresh();
}

// The walk goes up to the top group, so an unmuted group inside a muted one is still muted.
bool SoundGroup::isMuted() const {
    bool own = _muteId.empty() ? _ownMuted : _manager.isMuted(_muteId);
    return own || (_parent && _parent->isMuted());
}

void SoundGroup::pause() {
    _paused = true;
    _manager.refresh();
}

// Clears this group's flag only. A subgroup paused by itself, or a group inside a paused one,
// stays held.
void SoundGroup::resume() {
    _paused = false;
    _manager.refresh();
}

bool SoundGroup::isPaused() const { return _manager._pausedAll || _paused || (_parent && _parent->isPaused()); }

void SoundGroup::setVolume(double volume) {
    _volume = clampVolume(volume);
    _manager.refresh();
}

// A group at 0.5 inside a parent at 0.8 gives 0.4; a play at 0.5 in it then reaches the mixer at
// 0.2.
double SoundGroup::effectiveVolume() const { return _volume * (_parent ? _parent->effectiveVolume() : 1.0); }

// ---------------------------------------------------------------- manager

SoundManager& SoundManager::instance() {
    auto& m = managerSlot();
    if (!m) {
        auto backend = backendOverride() ? backendOverride() : std::make_shared<SdlMixerBackend>();
        m = std::make_unique<SoundManager>(std::move(backend));
    }
    return *m;
}

void SoundManager::resetForTests() { managerSlot().reset(); }

void SoundManager::setBackendForTests(std::shared_ptr<MixerBackend> backend) { backendOverride() = std::move(backend); }

SoundManager::SoundManager(std::shared_ptr<MixerBackend> backend) : _backend(std::move(backend)) {
    // A null backend and a failed open end in the same state, in which startVoice() returns before
    // it touches the backend.
    _deviceOpen = _backend && _backend->open();
    if (!_deviceOpen)
        Log::warn(CHANNEL, "no sound device, the game runs without sound" +
                               (_backend ? ": " + _backend->error() : std::string()));
}

SoundManager::~SoundManager() {
    if (!_backend) return;
    // Voices are halted before the list lets go of their data, and the device is closed last.
    for (auto& v : _voices) _backend->stop(v->channel);
    _voices.clear();
    _backend->close();
}

SoundGroup& SoundManager::group(const std::string& name) {
    auto& slot = _groups[name];
    if (!slot) slot = std::make_unique<SoundGroup>(*this, nullptr, name);
    return *slot;
}

// Takes the path one part at a time: for "sounds/Minigame" it finds "sounds" among the top groups,
// moves to position 7 and looks up "Minigame" inside that group. A trailing slash leaves an empty
// last part, which is looked up as a name like any other. The first part not found ends the search
// with null.
SoundGroup* SoundManager::findGroup(const std::string& path) const {
    SoundGroup* g = nullptr;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (g) {
            g = g->findGroup(part);
        } else {
            auto it = _groups.find(part);
            g = it == _groups.end() ? nullptr : it->second.get();
        }
        if (!g || slash == std::string::npos) break;
        pos = slash + 1;
    }
    return g;
}

std::vector<std::string> SoundManager::groupNames() const {
    std::vector<std::string> names;
    for (const auto& [n, g] : _groups) names.push_back(n);
    return names;
}

void SoundManager::setMuted(const std::string& muteId, bool muted) {
    // An empty id means a group has none, so no state may be recorded under it.
    if (muteId.empty()) return;
    // The state is recorded even when no group carries the id yet; a group given it later picks it
    // up.
    _muteStates[muteId] = muted;
    refresh();
}

// An id without a recorded state counts as unmuted.
bool SoundManager::isMuted(const std::string& muteId) const {
    auto it = _muteStates.find(muteId);
    return it != _muteStates.end() && it->second;
}

bool SoundManager::restoreMuteStates(const std::string& storeName) {
    auto store = store::Stores::instance().open(storeName);
    if (!store) {
        Log::warn(CHANNEL, "mute states not restored: no store '" + storeName + "'");
        return false;
    }
    // Set as soon as the store opens, so later saves go there even if nothing readable was found
    // in it.
    _muteStore = storeName;
    const Value& recorded = store->get(MUTED_KEY);
    if (!recorded.isNull() && !recorded.isObject())
        Log::warn(CHANNEL, "mute states in store '" + storeName + "' are unreadable; none restored");
    // Restored entries replace the states of the same ids; states of ids not in the store stay as
    // they are.
    if (recorded.isObject()) {
        for (const auto& id : recorded.keys()) {
            const Value& state = recorded.get(id);
            if (state.isBool()) _muteStates[id] = state.asBool();
            else Log::warn(CHANNEL, "mute state of '" + id + "' is unreadable; skipped");
        }
    }
    refresh();
    return true;
}

bool SoundManager::saveMuteStates() {
    auto store = store::Stores::instance().open(_muteStore);
    if (!store) return false;
    // The whole table goes under one key and replaces what was there, so the store matches the
    // current states.
    Value states = Value::object();
    for (const auto& [id, muted] : _muteStates) states.set(id, muted);
    store->set(MUTED_KEY, states);
    return store->flush();
}

void SoundManager::pauseAll() {
    _pausedAll = true;
    refresh();
}

void SoundManager::resumeAll() {
    _pausedAll = false;
    // Walks all groups with a list of those still to visit. Every flag is cleared before the
    // single refresh, which then sees the final state of parents and children alike. Loops in
    // muted groups remain held.
    std::vector<SoundGroup*> pending;
    for (auto& [n, g] : _groups) pending.push_back(g.get());
    while (!pending.empty()) {
        SoundGroup* g = pending.back();
        pending.pop_back();
        g->_paused = false;
        for (auto& [n, sub] : g->_groups) pending.push_back(sub.get());
    }
    refresh();
}

void SoundManager::stopAll() { stopWhere(nullptr, nullptr); }

void SoundManager::update() {
    // Without a device no voice was ever started, so there is nothing to drop.
    if (!_deviceOpen) return;
    // Held voices count as active and stay in the list.
    std::erase_if(_voices, [&](const auto& v) { return !_backend->isActive(v->channel); });
}

std::size_t SoundManager::instanceCount() { return countWhere(nullptr, nullptr); }

// Decoded data fits one device session only. A sound decoded in session 1 is decoded again when
// session 2 first needs it, while repeats within a session use the stored result.
bool SoundManager::decode(Sound& sound) {
    std::uint64_t session = _backend->session();
    if (sound._decodedFor != session) {
        // Marked before the attempt, so a failure is remembered and logged once per session rather
        // than at each play.
        sound._decodedFor = session;
        sound._decoded = _backend->decode(sound.bytes());
        sound._decodeFailed = !sound._decoded;
        if (sound._decodeFailed)
            Log::warn(CHANNEL, "cannot decode sound '" + sound.name() + "': " + _backend->error());
    }
    return !sound._decodeFailed;
}

SoundInstance SoundManager::startVoice(SoundGroup& group, const std::string& name, const std::shared_ptr<Sound>& sound,
                                       double volume, bool looped) {
    update();
    bool muted = group.isMuted();
    // The order matters: the device check comes first because decoding needs an open backend, and
    // a muted one-time sound is turned away before any decoding is done.
    if (!_deviceOpen || (muted && !looped) || !decode(*sound)) return {};
    // Only a loop can be muted at this point; it starts held and waits for the unmute.
    bool held = group.isPaused() || muted;
    int channel = _backend->start(sound->_decoded, looped, volume * group.effectiveVolume(), held);
    if (channel < 0) {
        logOnce("play:" + group.path() + "/" + name,
                "cannot play '" + name + "' in group " + group.path() + ": " + _backend->error());
        return {};
    }
    // A play that held this voice before has ended: the mixer gave it out again.
    std::erase_if(_voices, [&](const auto& v) { return v->channel == channel; });
    auto v = std::make_shared<detail::Voice>();
    v->manager = this;
    v->group = &group;
    v->soundName = name;
    v->sound = sound;
    v->data = sound->_decoded;
    v->channel = channel;
    v->looped = looped;
    v->volume = volume;
    v->held = held;
    // Ids start at 1, since 0 marks a handle that refers to no play.
    v->id = _nextInstanceId++;
    _voices.push_back(v);
    return SoundInstance(v, v->id);
}

// Works out for each voice what the current settings ask for, so callers change a setting first
// and then call this.
void SoundManager::refresh() {
    // A copy is walked because stopVoice() erases from the real list.
    auto voices = _voices;
    for (auto& v : voices) {
        bool muted = v->group->isMuted();
        if (muted && !v->looped) {
            stopVoice(v);
            continue;
        }
        bool held = v->group->isPaused() || muted;
        // A voice held for two reasons, such as a muted loop in a paused group, is let go only
        // when both are gone.
        if (held != v->held) {
            _backend->setHeld(v->channel, held);
            v->held = held;
        }
        _backend->setVolume(v->channel, v->volume * v->group->effectiveVolume());
    }
}

// Does nothing for a voice no longer in the list, whose channel may by now belong to another play.
void SoundManager::stopVoice(const std::shared_ptr<detail::Voice>& v) {
    auto it = std::find(_voices.begin(), _voices.end(), v);
    if (it == _voices.end()) return;
    // Halt first: the mixer must be done with the data before it may be freed.
    _backend->stop(v->channel);
    _voices.erase(it);
}

namespace {
// Without a group every voice matches. With a name, only that very group counts, since a subgroup
// may hold another sound under the same name: "click" in "sounds" leaves "click" in "sounds/Map"
// alone. With a group but no name, the parent walk takes in the subgroups as well.
bool matches(const detail::Voice& v, const SoundGroup* within, const std::string* soundName) {
    if (!within) return true;
    if (soundName) return v.group == within && v.soundName == *soundName;
    for (const SoundGroup* g = v.group; g; g = g->parent())
        if (g == within) return true;
    return false;
}
}  // namespace

void SoundManager::stopWhere(const SoundGroup* within, const std::string* soundName) {
    // The copy keeps the loop valid while matching voices are erased, and keeps each voice alive
    // until its turn is over.
    auto voices = _voices;
    for (auto& v : voices)
        if (matches(*v, within, soundName)) stopVoice(v);
}

std::size_t SoundManager::countWhere(const SoundGroup* within, const std::string* soundName) {
    update();
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [&](const auto& v) { return matches(*v, within, soundName); }));
}

void SoundManager::logOnce(const std::string& key, const std::string& text) {
    // Keys are kept for the life of the manager, so a sound requested every frame cannot flood the
    // log.
    if (std::find(_logged.begin(), _logged.end(), key) != _logged.end()) return;
    _logged.push_back(key);
    Log::warn(CHANNEL, text);
}

}  // namespace platform::sound
