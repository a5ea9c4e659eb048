// Base64 in the standard alphabet with "=" padding. Bytes travel in
// std::string (any byte value, NULs included).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string base64Encode(std::string_view bytes);
std::string base64Encode(const std::vector<std::uint8_t>& bytes);

// Whitespace (space, tab, CR, LF) anywhere in the text is skipped. Anything
// else outside the alphabet, a length that is not a multiple of four, or "="
// anywhere but in the last one or two places makes the text bad: the result
// is then empty and `ok` false.
std::string base64Decode(std::string_view text, bool& ok);

}  // namespace platform
