/*
 * Walks UTF-8 text one character at a time. length, substr and upper all advance by charLength,
 * which returns at least 1, so their loops end on malformed text too. upper also decodes each
 * character, maps it with upperOf and encodes the result.
 */
#include "quarryDeal/utils/Utf8Text.h"

namespace quarryDeal::utils::utf8 {

namespace {

// The byte length of the character starting at `at`.
std::size_t charLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = 1;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    // A sequence cut off by the end of the text counts as a single byte; this test must precede
    // the loop that reads the following bytes.
    if (at + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::size_t length(const std::string& text) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); at += charLength(text, at)) ++chars;
    return chars;
}

std::string substr(const std::string& text, std::size_t first, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < first && at < text.size(); ++k) at += charLength(text, at);
    std::size_t end = at;
    for (std::size_t k = 0; k < count && end < text.size(); ++k) end += charLength(text, end);
    // A start beyond the end leaves both positions at the text size, which gives an empty string.
    return text.substr(at, end - at);
}

namespace {

char32_t decode(const std::string& text, std::size_t at, std::size_t n) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    if (n == 1) return byte(0);
    if (n == 2) return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    if (n == 3) return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
           (byte(3) & 0x3F);
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes are enough, as upper copies four-byte characters without encoding them.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // U+00E9 becomes U+00C9. U+00F7 is the division sign, not a letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // The four excluded characters have no upper-case partner next to them.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Pairs of upper and lower case; from U+0139 to U+0148 and from
        // U+0179 on the upper-case letter is the odd one.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // U+0105 is odd and becomes U+0104; U+0142 is even and becomes U+0141.
        const bool isLower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? c - 1 : c;
    }
    return c;
}

}  // namespace

std::string upper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = charLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        // Without this case a stray byte E9 would be decoded as U+00E9 and written as the two
        // bytes C3 89.
        if (n == 1 && lead >= 0x80) out += text[at];  // a stray byte is kept as it is
        else if (n == 4) out.append(text, at, n);
        else encode(upperOf(decode(text, at, n)), out);
        at += n;
    }
    return out;
}

}  // namespace quarryDeal::utils::utf8
