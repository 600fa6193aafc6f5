// Base64 and hex: the RFC 4648 vectors, whitespace and every kind of malformed input.
#include <gtest/gtest.h>

#include "engine/text/Base64.h"

namespace engine {
namespace {

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
}

TEST(Base64, EveryByteRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (size_t n = 0; n <= 3; ++n) {  // all three padding shapes
        const std::string part = bytes.substr(n);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
    EXPECT_EQ(Base64Encode("\xFB\xFF"), "+/8=");
}

TEST(Base64, WhitespaceIsSkippedAnywhere) {
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(Base64Decode(" Zm 9v\tY g = = "), "foob");
    EXPECT_EQ(Base64Decode(" \r\n\t"), "");
}

TEST(Base64, MalformedInputIsRejected) {
    const std::string_view bad[] = {
        "Zm9",        // length not a multiple of four
        "Zm9vY",      //
        "Zg=",        // short padding
        "Z===",       // padding in the second place
        "====",       //
        "=Zg=",       // padding first
        "Zg==Zg==",   // data after padding
        "Zg=a",       //
        "Zg===",      // too much padding
        "Zm9vYmFy=",  //
        "Zh==",       // non-zero unused bits
        "Zm9=",       //
        "Zm9v!A==",   // character outside the alphabet
        "Zm-_",       // URL-safe alphabet
        "Zm9v\v",     // vertical tab is not skipped
        std::string_view("Zm\0v", 4),
        "Zm9v\xC3\xA9",
    };
    for (const auto text : bad) EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
}

TEST(Hex, LowerAndUpper) {
    const std::string bytes("\x00\x1F\xAB\xFF", 4);
    EXPECT_EQ(HexEncode(bytes), "001fabff");
    EXPECT_EQ(HexEncode(bytes, true), "001FABFF");
    EXPECT_EQ(HexEncode(""), "");
}

}  // namespace
}  // namespace engine
