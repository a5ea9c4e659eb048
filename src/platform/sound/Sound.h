// Loaded sound data: the encoded bytes of one sound file (MP3, OGG, WAV, ...),
// read once and shared by every group that plays it. The bytes are decoded
// for the mixer the first time the sound is added or played while a sound
// device is open, and the decoded form is kept for as long as that device is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::sound {

class Sound {
public:
    // Use the factories; public for make_shared.
    Sound(std::string name, std::vector<std::uint8_t> bytes);

    // Null (with a log line) when the bytes are empty.
    static std::shared_ptr<Sound> fromBytes(std::vector<std::uint8_t> bytes, std::string name = "");
    // Null (with a log line) when the file cannot be read or is empty.
    static std::shared_ptr<Sound> fromFile(const std::string& path);

    // The name the sound was made under (file name, or the caller's), for log lines.
    const std::string& name() const { return _name; }
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }

private:
    friend class SoundManager;
    std::string _name;
    std::vector<std::uint8_t> _bytes;
    // Decoded for the mixer session `_decodedFor`; a failed decode is not
    // tried again in that session.
    std::shared_ptr<const void> _decoded;
    std::uint64_t _decodedFor = 0;
    bool _decodeFailed = false;
};

}  // namespace platform::sound
