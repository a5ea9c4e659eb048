/*
 * Checks Base64 in both directions on known pairs and on all 256 byte values, then that decoding
 * skips whitespace and answers malformed text with an empty string and a false flag, which alone
 * tells it from valid empty input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Base64.h"

using platform::base64Decode;
using platform::base64Encode;

namespace {

TEST(Base64, KnownVectorsEncodeAndDecode) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(base64Encode(plain), coded) << plain;
        bool ok = false;
        EXPECT_EQ(base64Decode(coded, ok), plain) << coded;
        EXPECT_TRUE(ok) << coded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    // Lengths 256, 255 and 254 leave remainders 1, 0 and 2 when divided by 3, so two, no and one
    // padding characters occur.
    for (std::size_t cut = 0; cut < 3; ++cut) {  // each length remainder
        std::vector<std::uint8_t> part(bytes.begin(), bytes.end() - static_cast<long>(cut));
        std::string coded = base64Encode(part);
        EXPECT_EQ(coded.size() % 4, 0u);
        EXPECT_EQ(base64Encode(std::string(part.begin(), part.end())), coded);
        bool ok = false;
        std::string back = base64Decode(coded, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(back, std::string(part.begin(), part.end()));
    }
}

TEST(Base64, DecodeSkipsWhitespace) {
    bool ok = false;
    EXPECT_EQ(base64Decode(" Zm9v\r\nYmE=\n", ok), "fooba");
    EXPECT_TRUE(ok);
    EXPECT_EQ(base64Decode("Zm\t9v Yg= =", ok), "foob");
    EXPECT_TRUE(ok);
    EXPECT_EQ(base64Decode(" \n", ok), "");
    EXPECT_TRUE(ok);
}

TEST(Base64, BadTextIsRefusedWithAnEmptyResult) {
    using namespace std::literals;
    // The sv suffix keeps the full length: as a plain C string the last entry would end at its NUL
    // and read as the valid "Zm9v".
    const std::string_view bad[] = {
        "Zm9v!"sv, "Zm9"sv,  "Zg="sv,      "Z==="sv,    "===="sv,      "Zg==Zg=="sv,
        "Zm9vYmFy="sv, "Zm=9"sv, "Zm9v-_8="sv, "Zm9v\x80"sv, "Zm9v\0YQ=="sv,
    };
    for (auto text : bad) {
        // Starts true so that the decoder has to clear it.
        bool ok = true;
        EXPECT_EQ(base64Decode(text, ok), "") << text;
        EXPECT_FALSE(ok) << text;
    }
}

}  // namespace
