// Cutting UTF-8 text by characters (code points), never inside one. A byte
// that does not start a well-formed sequence counts as one character of its
// own, so malformed text is cut without reading past its end.
#pragma once

#include <cstddef>
#include <string>

namespace quarryDeal::utils::utf8 {

// The number of characters.
std::size_t length(const std::string& text);
// `count` characters from character `first` on (fewer at the end).
std::string substr(const std::string& text, std::size_t first, std::size_t count = std::string::npos);

// Upper case of the letters of ASCII, Latin-1 and Latin Extended-A (the
// letters of the game's languages); other characters stay as they are.
std::string upper(const std::string& text);

}  // namespace quarryDeal::utils::utf8
