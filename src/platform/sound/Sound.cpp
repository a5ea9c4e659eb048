/*
 * Builds shared sounds from encoded bytes or from a whole file. Both ways end in fromBytes(), the
 * one place that refuses empty data; nothing is decoded here.
 */
#include "platform/sound/Sound.h"

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace platform::sound {

Sound::Sound(std::string name, std::vector<std::uint8_t> bytes) : _name(std::move(name)), _bytes(std::move(bytes)) {}

std::shared_ptr<Sound> Sound::fromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    if (bytes.empty()) {
        Log::warn("sound", "sound '" + name + "' has no data");
        return nullptr;
    }
    return std::make_shared<Sound>(std::move(name), std::move(bytes));
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warn("sound", "cannot open sound file " + path);
        return nullptr;
    }
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::warn("sound", "cannot read sound file " + path);
        return nullptr;
    }
    // The path becomes the sound's name, so later log lines tell which file it came from.
    return fromBytes(std::move(bytes), path);
}

}  // namespace platform::sound
