// A sound mixer for tests: it opens at once, keeps the bytes of every sound
// started (tests make each sound from a few bytes that name it) and never
// ends a play by itself. Hand it to SoundManager::setBackendForTests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/MixerBackend.h"
#include "platform/sound/Sound.h"

namespace qdtest {

class RecordingMixer : public platform::sound::MixerBackend {
public:
    struct Play {
        std::string sound;
        bool looped;
        double volume;
    };
    std::vector<Play> plays;

    bool open() override {
        _session = nextSession();
        return true;
    }
    void close() override {}
    const std::string& error() const override { return _error; }
    std::uint64_t session() const override { return _session; }
    std::shared_ptr<const void> decode(const std::vector<std::uint8_t>& bytes) override {
        return std::make_shared<std::string>(bytes.begin(), bytes.end());
    }
    int start(const std::shared_ptr<const void>& data, bool looped, double volume, bool) override {
        plays.push_back({*std::static_pointer_cast<const std::string>(data), looped, volume});
        return static_cast<int>(plays.size() - 1);
    }
    void stop(int) override {}
    void setHeld(int, bool) override {}
    void setVolume(int, double) override {}
    bool isActive(int) const override { return false; }

    // How many times the sound made by namedSound(name) was started.
    int count(const std::string& sound) const {
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const Play& p) { return p.sound == sound; }));
    }
    // A sound whose bytes are its name, as this mixer reports it.
    static std::shared_ptr<platform::sound::Sound> namedSound(const std::string& name) {
        return platform::sound::Sound::fromBytes(std::vector<std::uint8_t>(name.begin(), name.end()), name);
    }

private:
    std::string _error;
    std::uint64_t _session = 0;
};

}  // namespace qdtest
