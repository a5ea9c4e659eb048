// The mixer under the sound manager: a set of voices (mixer channels) that
// each play one decoded sound, once or looped, and can be held and let go
// again where they stand. The SDL_mixer backend is the real one; tests may
// put in a backend of their own to decide when voices end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::sound {

class MixerBackend {
public:
    virtual ~MixerBackend() = default;

    // Opens the sound device. False when there is none or it fails; the
    // backend is then unusable and `error()` tells why.
    virtual bool open() = 0;
    // Stops every voice and closes the device.
    virtual void close() = 0;
    virtual const std::string& error() const = 0;
    // Identifies the open device; decoded data belong to one session. Never
    // 0 while open, and never the same for two opens of any backends.
    virtual std::uint64_t session() const = 0;

    // Decodes encoded sound bytes for this device; null on failure.
    virtual std::shared_ptr<const void> decode(const std::vector<std::uint8_t>& bytes) = 0;
    // Starts the data on a free voice at `volume` (0..1), looped for ever or
    // once, held from the start when `held`. Returns the voice, or -1.
    virtual int start(const std::shared_ptr<const void>& data, bool looped, double volume, bool held) = 0;
    virtual void stop(int voice) = 0;
    // Holds a voice where it stands, or lets it go on from there.
    virtual void setHeld(int voice, bool held) = 0;
    virtual void setVolume(int voice, double volume) = 0;
    // True while the voice still plays (a held voice counts as playing).
    virtual bool isActive(int voice) const = 0;

protected:
    static std::uint64_t nextSession();
};

}  // namespace platform::sound
