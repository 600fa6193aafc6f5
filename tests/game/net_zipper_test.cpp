// The map transport codec: the fixed bytes, round trips, the count rule and damaged input.
#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "_Scripts/_Utils/Zipper.h"
#include "engine/text/Base64.h"

namespace {

// A map JSON of `columns` × round(1.2 × columns) cells with a few walls, written out by hand.
std::string MapText(int columns) {
    // Integer form of rounding 1.2 times the width: 5 columns give 65 / 10 = 6 rows, and 12 give
    // 149 / 10 = 14.
    const int rows = (columns * 12 + 5) / 10;
    std::string s = "{\"bSize\":" + std::to_string(columns) + ",\"mapData\":[";
    for (int r = 0; r < rows; ++r) {
        s += r ? ",[" : "[";
        for (int c = 0; c < columns; ++c) {
            // The first cell gets type 1, the last cell type 2 and the others 0.
            const int type = (r == 0 && c == 0) ? 1 : (r == rows - 1 && c == columns - 1) ? 2 : 0;
            s += c ? ",[" : "[";
            s += std::to_string(type) + "," + std::to_string(c == 0) + "," + std::to_string(c == columns - 1) + "," +
                 std::to_string(r == rows - 1) + "," + std::to_string((r + c) % 3 == 0) + "]";
        }
        s += "]";
    }
    return s + "]}";
}

// Expects valid Base64, since the decoded result is dereferenced unchecked.
std::string Bytes(const std::string& transport) { return *engine::Base64Decode(transport); }

// Overwrites the first four bytes with the count, lowest byte first, so 6 becomes 06 00 00 00. The
// input needs at least four bytes; it is a copy, so the caller's stays unchanged.
std::string WithCount(std::string bytes, uint32_t count) {
    for (int b = 0; b < 4; ++b) bytes[b] = static_cast<char>((count >> (8 * b)) & 0xFF);
    return engine::Base64Encode(bytes);
}

TEST(Zipper, EmptyTextIsFourZeroBytesAndAnEmptyBlockSize9Stream) {
    EXPECT_EQ(Zipper::ZipString(""), "AAAAAEJaaDkXckU4UJAAAAAA");
    EXPECT_EQ(Zipper::UnzipString("AAAAAEJaaDkXckU4UJAAAAAA"), "");
}

TEST(Zipper, RoundTripsMapsAndLongText) {
    // Two megabytes of varied text spans more than one 900 kB block.
    std::string big;
    // A fixed seed and wrapping unsigned arithmetic give the same text on each run.
    uint32_t x = 12345;
    while (big.size() < 2'000'000) {
        x = x * 1103515245u + 12345u;
        big += static_cast<char>('a' + (x >> 16) % 26);
    }
    for (const std::string& text : {std::string("a"), MapText(5), MapText(50), big}) {
        const std::string packed = Zipper::ZipString(text);
        const std::string bytes = Bytes(packed);
        // Four count bytes and the four-byte signature must exist before they are indexed below.
        ASSERT_GE(bytes.size(), 8u);
        // Each byte goes through uint8_t because a plain char may be negative and would smear its
        // sign over the higher bits.
        const uint32_t count = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8 |
                               static_cast<uint8_t>(bytes[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24;
        EXPECT_EQ(count, text.size());
        EXPECT_EQ(bytes.substr(4, 4), "BZh9");
        EXPECT_EQ(Zipper::UnzipString(packed), text);
    }
    // The limit applies to the Base64 text, which is itself a third longer than the packed bytes.
    EXPECT_LT(Zipper::ZipString(MapText(50)).size(), MapText(50).size() / 4);
}

TEST(Zipper, OneByteACharacterWithQuestionMarksOutsideAscii) {
    // The accented letter is two UTF-8 bytes but one character, so five bytes in give four
    // characters out.
    EXPECT_EQ(Zipper::UnzipString(Zipper::ZipString("caf\xC3\xA9")), "caf?");
    // A character beyond the 16-bit range is two units, so two marks.
    EXPECT_EQ(Zipper::UnzipString(Zipper::ZipString("x\xF0\x9F\x90\x9F")), "x??");
}

TEST(Zipper, TheCountDecidesTheLength) {
    const std::string bytes = Bytes(Zipper::ZipString("abc"));
    // The stream holds three characters: a count of 6 pads with three zero bytes, 2 cuts the text
    // and 0 drops it. The explicit length keeps the zeros in the expected string.
    EXPECT_EQ(Zipper::UnzipString(WithCount(bytes, 6)), std::string("abc\0\0\0", 6));
    EXPECT_EQ(Zipper::UnzipString(WithCount(bytes, 2)), "ab");
    EXPECT_EQ(Zipper::UnzipString(WithCount(bytes, 0)), "");
    // No bzip2 signature after the count: an empty stream, so only padding.
    EXPECT_EQ(Zipper::UnzipString(engine::Base64Encode(std::string("\x03\0\0\0" "plain", 9))), std::string(3, '\0'));
    EXPECT_EQ(Zipper::UnzipString(engine::Base64Encode(std::string("\x02\0\0\0", 4))), std::string(2, '\0'));
    // A packer that let bytes above 0x7F through: they read back as '?'.
    char raw[] = "\x80ok\xFF";
    char packed[256];
    unsigned packedSize = sizeof packed;
    // The length 4 leaves out the terminating zero of raw and matches the count put in front
    // below.
    ASSERT_EQ(BZ2_bzBuffToBuffCompress(packed, &packedSize, raw, 4, 9, 0, 0), BZ_OK);
    EXPECT_EQ(Zipper::UnzipString(engine::Base64Encode(std::string("\x04\0\0\0", 4) + std::string(packed, packedSize))),
              "?ok?");
}

TEST(Zipper, DamagedTransportTextsAreErrorsNotCrashes) {
    const std::string map = MapText(12);
    const std::string good = Bytes(Zipper::ZipString(map));
    // XOR with a nonzero value is certain to change the byte, so each flip is real damage.
    auto flipped = [&](size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x55);
        return engine::Base64Encode(b);
    };
    // Offset 4 + 5 skips the count and signature and hits the second byte of the block magic. The
    // last byte can include padding bits, so the checksum case flips the one before it. Cutting 12
    // bytes removes the whole end-of-stream trailer, which takes at most 11.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not Base64", "not base64!"},
        {"two bytes", engine::Base64Encode("ab")},
        {"nothing", ""},
        {"negative count", WithCount(good, 0xFFFFFFFFu)},
        {"count past the cap", WithCount(good, static_cast<uint32_t>(Zipper::kMaxCount) + 1)},
        {"largest count", WithCount(good, 0x7FFFFFFFu)},
        {"bad block magic", flipped(4 + 5)},
        {"damaged block data", flipped(good.size() / 2)},
        {"damaged stream checksum", flipped(good.size() - 2)},
        {"stream cut short", engine::Base64Encode(good.substr(0, good.size() - 12))},
        {"only the signature", engine::Base64Encode(good.substr(0, 8))},
    };
    for (const auto& c : cases) EXPECT_THROW(Zipper::UnzipString(c.text), ZipperError) << c.what;
    // The undamaged bytes still unpack after the same re-encoding, so the errors above come from
    // the damage itself.
    EXPECT_EQ(Zipper::UnzipString(engine::Base64Encode(good)), map);
}

}  // namespace
