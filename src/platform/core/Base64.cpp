/*
 * Encoding packs three bytes into a 24-bit number and reads it as four 6-bit symbols; decoding
 * runs the same packing backwards. Both public encoders share one routine, and the decoder looks
 * each character up in a table built at compile time.
 */
#include "platform/core/Base64.h"

#include <array>

namespace platform {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Symbols have values 0 to 63, so negative markers cannot collide with them.
constexpr int BAD = -1;
constexpr int SPACE = -2;
constexpr int PAD = -3;

constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> t{};
    for (auto& v : t) v = BAD;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(ALPHABET[i])] = i;
    t[' '] = t['\t'] = t['\r'] = t['\n'] = SPACE;
    t['='] = PAD;
    return t;
}
constexpr auto DECODE = makeDecodeTable();

std::string encode(const unsigned char* p, std::size_t n) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        std::uint32_t v = (std::uint32_t(p[i]) << 16) | (std::uint32_t(p[i + 1]) << 8) | p[i + 2];
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    // The missing bytes count as zero bits and their symbols become "=": "Ma" gives "TWE=", "M"
    // gives "TQ==".
    if (std::size_t rest = n - i; rest > 0) {
        std::uint32_t v = std::uint32_t(p[i]) << 16;
        if (rest == 2) v |= std::uint32_t(p[i + 1]) << 8;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string base64Encode(const std::vector<std::uint8_t>& bytes) { return encode(bytes.data(), bytes.size()); }

std::string base64Decode(std::string_view text, bool& ok) {
    // Set first, so each early return below reports bad text.
    ok = false;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0;    // symbols in the current group of four
    int padding = 0;   // "=" seen; only more "=" or whitespace may follow
    for (char c : text) {
        int d = DECODE[static_cast<unsigned char>(c)];
        if (d == SPACE) continue;
        if (d == BAD) return {};
        if (d == PAD) {
            // "=" only in the third or fourth place of the last group.
            if (filled + padding < 2) return {};
            ++padding;
            if (filled + padding > 4) return {};
            continue;
        }
        if (padding > 0) return {};
        group = (group << 6) | std::uint32_t(d);
        if (++filled == 4) {
            out += char((group >> 16) & 0xFF);
            out += char((group >> 8) & 0xFF);
            out += char(group & 0xFF);
            group = 0;
            filled = 0;
        }
    }
    if (padding > 0) {
        if (filled + padding != 4) return {};
        // Moves the bits to where a full group has them: "TWE=" holds three symbols, 18 bits, and
        // a shift by 6 makes 24, of which the top two bytes are "Ma".
        group <<= 6 * padding;
        out += char((group >> 16) & 0xFF);
        if (filled == 3) out += char((group >> 8) & 0xFF);
    } else if (filled != 0) {
        return {};
    }
    // Empty text gets here too, so only `ok` tells an empty result from bad input.
    ok = true;
    return out;
}

}  // namespace platform
