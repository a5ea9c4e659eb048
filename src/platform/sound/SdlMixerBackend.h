// The SDL_mixer backend: every voice is a mixer channel, music included, so
// any number of sounds mix at once. Channels are added as needed.
#pragma once

#include "platform/sound/MixerBackend.h"

namespace platform::sound {

class SdlMixerBackend : public MixerBackend {
public:
    // `driver` names the SDL audio driver to use ("dummy" in headless runs);
    // empty leaves the choice to SDL (and its SDL_AUDIODRIVER variable).
    explicit SdlMixerBackend(std::string driver = "");
    ~SdlMixerBackend() override;

    bool open() override;
    void close() override;
    const std::string& error() const override { return _error; }
    std::uint64_t session() const override { return _session; }

    std::shared_ptr<const void> decode(const std::vector<std::uint8_t>& bytes) override;
    int start(const std::shared_ptr<const void>& data, bool looped, double volume, bool held) override;
    void stop(int voice) override;
    void setHeld(int voice, bool held) override;
    void setVolume(int voice, double volume) override;
    bool isActive(int voice) const override;

private:
    int freeChannel();

    std::string _driver;
    std::string _error;
    std::uint64_t _session = 0;
    bool _audioInitialised = false;
    int _channels = 0;
};

}  // namespace platform::sound
