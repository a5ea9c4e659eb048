// The sound library: named groups of sounds, groups within groups, mute
// identifiers and pause and resume of everything.
//
// A group holds sounds under names and may hold subgroups ("sounds" with
// "common", "Map", ...). Playing a sound gives a SoundInstance; one sound may
// sound several times at once, each play its own instance.
//
// Mute ids: a group given a mute id follows the muted state recorded for that
// id, and muting an id mutes every group that carries it (and the groups
// inside them). A muted group does not start sounds played once, and stops
// those that are sounding; looped sounds (music) are held where they stand
// and go on from there when unmuted, and a loop started while muted waits,
// held, for the unmute. The recorded states are written to a named
// persistent store on request and read back at start-up.
//
// Pause holds every sound where it stands (the application in the
// background); resume lets them go on. Sounds started while paused start
// held.
//
// Without a working sound device everything still works as bookkeeping
// (groups, sounds, mute states) but nothing plays: a play gives an invalid
// instance. The missing device is logged once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/MixerBackend.h"
#include "platform/sound/Sound.h"

namespace platform::sound {

class SoundManager;
class SoundGroup;

namespace detail {
struct Voice;
}

// A handle to one play of a sound. Copies refer to the same play; a default
// handle, or one whose play has ended, refers to nothing.
class SoundInstance {
public:
    SoundInstance() = default;

    // False for a play that never started (muted, no device, unknown sound).
    bool isValid() const { return _id != 0; }
    // True while the play still sounds or is held (paused, or a muted loop).
    bool isPlaying() const;
    bool isHeld() const;
    void stop();
    // 0..1, times the volumes of its groups.
    void setVolume(double volume);
    std::uint64_t id() const { return _id; }

private:
    friend class SoundManager;
    SoundInstance(std::weak_ptr<detail::Voice> voice, std::uint64_t id) : _voice(std::move(voice)), _id(id) {}
    std::shared_ptr<detail::Voice> live() const;
    std::weak_ptr<detail::Voice> _voice;
    std::uint64_t _id = 0;
};

class SoundGroup {
public:
    SoundGroup(SoundManager& manager, SoundGroup* parent, std::string name);
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    const std::string& name() const { return _name; }
    // "sounds/Minigame": the names from the top group down, for log lines.
    std::string path() const;
    SoundGroup* parent() const { return _parent; }

    // The subgroup of that name, made when missing.
    SoundGroup& group(const std::string& name);
    // The subgroup of that name, or null.
    SoundGroup* findGroup(const std::string& name) const;
    std::vector<std::string> groupNames() const;

    // Adds a sound under a name; a sound already under that name is stopped
    // and replaced. A null sound is refused (logged).
    void addSound(const std::string& name, std::shared_ptr<Sound> sound);
    bool hasSound(const std::string& name) const;
    std::vector<std::string> soundNames() const;
    // Stops the sound and takes it out of the group.
    void removeSound(const std::string& name);
    // Stops and removes every sound of this group and of its subgroups; the
    // subgroups themselves, with their mute ids, stay.
    void removeAll();

    // Plays a sound of this group once, at `volume` (0..1).
    SoundInstance play(const std::string& name, double volume = 1.0);
    // Plays a sound of this group looped until stopped.
    SoundInstance loop(const std::string& name, double volume = 1.0);
    // Stops every instance of the sound.
    void stop(const std::string& name);
    // Stops every instance of every sound of this group and its subgroups.
    void stopAll();
    bool isPlaying(const std::string& name) const;
    // Instances of the sound that still play (held ones included).
    std::size_t instanceCount(const std::string& name) const;
    // Instances of every sound of this group and its subgroups.
    std::size_t instanceCount() const;

    // Gives the group a mute id and applies the state recorded for it.
    // An empty id takes the group off mute ids.
    void setMuteId(const std::string& id);
    const std::string& muteId() const { return _muteId; }
    // With a mute id, mutes or unmutes that id (every group that carries it);
    // without one, this group alone, and the state is not recorded.
    void setMuted(bool muted);
    // This group, or a group it lies in, is muted.
    bool isMuted() const;

    // Holds every sound of this group and its subgroups; resume lets them go on.
    void pause();
    void resume();
    // This group, a group it lies in, or everything is paused.
    bool isPaused() const;

    // 0..1; multiplies the volume of every sound of the group and its subgroups.
    void setVolume(double volume);
    double volume() const { return _volume; }
    // The volume times those of the groups it lies in.
    double effectiveVolume() const;

private:
    friend class SoundManager;
    SoundInstance start(const std::string& name, double volume, bool looped);

    SoundManager& _manager;
    SoundGroup* _parent;
    std::string _name;
    std::map<std::string, std::shared_ptr<Sound>> _sounds;
    std::map<std::string, std::unique_ptr<SoundGroup>> _groups;
    std::string _muteId;
    bool _ownMuted = false;  // groups without a mute id
    bool _paused = false;
    double _volume = 1.0;
};

class SoundManager {
public:
    // The store the mute states go to when no other is named.
    static constexpr const char* DEFAULT_MUTE_STORE = "soundMuteStates";

    static SoundManager& instance();
    // Closes the sound device and forgets every group, sound and mute state;
    // the next instance() starts afresh.
    static void resetForTests();
    // The mixer the next instance() uses; null goes back to SDL_mixer.
    static void setBackendForTests(std::shared_ptr<MixerBackend> backend);

    explicit SoundManager(std::shared_ptr<MixerBackend> backend);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Whether a sound device is open.
    bool hasDevice() const { return _deviceOpen; }

    // The top-level group of that name, made when missing.
    SoundGroup& group(const std::string& name);
    // A group by path: "sounds" or "sounds/Minigame"; null when missing.
    SoundGroup* findGroup(const std::string& path) const;
    std::vector<std::string> groupNames() const;

    // Mute ids.
    void setMuted(const std::string& muteId, bool muted);
    bool isMuted(const std::string& muteId) const;

    // Reads the recorded mute states from a named store; groups that carry
    // those ids follow them at once. Later saves go to the same store.
    // False (logged) when the store cannot be opened; unreadable entries are
    // skipped.
    bool restoreMuteStates(const std::string& storeName = DEFAULT_MUTE_STORE);
    // Writes the recorded mute states to the store of the last restore (or
    // the default store). False when it could not be written.
    bool saveMuteStates();

    void pauseAll();
    // Lets everything go on, groups paused one by one included.
    void resumeAll();
    bool isPausedAll() const { return _pausedAll; }
    void stopAll();

    // Forgets plays that have ended. Every play and query does it first; the
    // main loop may also call it each frame to let go of finished sounds sooner.
    void update();
    // Plays that still sound or are held, over all groups.
    std::size_t instanceCount();

private:
    friend class SoundGroup;
    friend class SoundInstance;
    SoundInstance startVoice(SoundGroup& group, const std::string& name, const std::shared_ptr<Sound>& sound,
                             double volume, bool looped);
    bool decode(Sound& sound);
    // Brings every voice in line with the mute, pause and volume settings.
    void refresh();
    void stopVoice(const std::shared_ptr<detail::Voice>& v);
    void stopWhere(const SoundGroup* within, const std::string* soundName);
    std::size_t countWhere(const SoundGroup* within, const std::string* soundName);
    void logOnce(const std::string& key, const std::string& text);

    std::shared_ptr<MixerBackend> _backend;
    bool _deviceOpen = false;
    std::map<std::string, std::unique_ptr<SoundGroup>> _groups;
    std::vector<std::shared_ptr<detail::Voice>> _voices;
    std::map<std::string, bool> _muteStates;
    std::string _muteStore = DEFAULT_MUTE_STORE;
    bool _pausedAll = false;
    std::uint64_t _nextInstanceId = 1;
    std::vector<std::string> _logged;
};

}  // namespace platform::sound
