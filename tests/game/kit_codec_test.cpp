// The kit's text codecs and general helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "Quillvane/QVMisc.h"
#include "support/HeadlessWorld.h"

namespace {

using testing_support::WorldTest;

TEST(QVMiscCodec, Base64RoundTripsAnyTextAndReadsBrokenUtf8AsReplacement) {
    // The lengths 1, 2 and 3 cover Base64 with two, one and no padding signs. The last sample
    // passes its length explicitly, because a plain literal would end at the NUL.
    const std::string samples[] = {"", "a", "ab", "abc", "{\"HintCount\":5}", "caf\xC3\xA9 \xF0\x9F\x90\x9F", std::string("nul\0in", 6)};
    for (const std::string& s : samples) EXPECT_EQ(QVMisc::DecodeBase64(QVMisc::EncodeBase64(s)), s) << s;
    EXPECT_EQ(QVMisc::EncodeBase64(""), "");
    EXPECT_EQ(QVMisc::EncodeBase64("caf\xC3\xA9"), "Y2Fmw6k=");
    // 0xFF is no UTF-8 byte: it comes back as U+FFFD.
    EXPECT_EQ(QVMisc::DecodeBase64("Yf9i"), "a\xEF\xBF\xBD" "b");
    EXPECT_THROW(QVMisc::DecodeBase64("not base64!"), QVFormatError);
    // The three characters are all in the alphabet, but the length is not a multiple of four:
    // missing padding is an error and is not filled in.
    EXPECT_THROW(QVMisc::DecodeBase64("abc"), QVFormatError);
}

TEST(QVMiscCodec, HexBothWaysAndItsFailures) {
    // 0x00 and 0x0F check that each byte keeps its leading zero and always gives two digits.
    const std::vector<uint8_t> bytes{0x00, 0xAB, 0x0F};
    EXPECT_EQ(QVMisc::byte2Hex(bytes), "00AB0F");
    // Either letter case is read, even mixed, while byte2Hex writes upper case.
    EXPECT_EQ(QVMisc::hex2Byte("00ab0F"), bytes);
    EXPECT_EQ(QVMisc::byte2Hex({}), "");
    EXPECT_TRUE(QVMisc::hex2Byte("").empty());
    EXPECT_THROW(QVMisc::hex2Byte("ABC"), QVFormatError);
    EXPECT_THROW(QVMisc::hex2Byte("0G"), QVFormatError);
    // General number parsers accept a sign and would read this as 1, so each character must itself
    // be a hex digit.
    EXPECT_THROW(QVMisc::hex2Byte("+1"), QVFormatError);
    const std::string text = "fish \xF0\x9F\x90\x9F";
    EXPECT_EQ(QVMisc::ByteToString(QVMisc::StringToByte(text)), text);
}

TEST(QVMiscCodec, NonAsciiEscapes) {
    // The literal is split because a C++ \x escape takes every hex digit that follows, so "\xA91"
    // would be read as one escape.
    EXPECT_EQ(QVMisc::EncodeNonAsciiCharacters("\xC3\xA9" "1"), "\\u00e9" "1");
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("\\u00e9" "1"), "\xC3\xA9" "1");
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("\\u00E9"), "\xC3\xA9");
    // Outside the basic plane: one escape per surrogate unit, joined again on the way back.
    const std::string fish = "\xF0\x9F\x90\x9F";
    // U+1F41F less 0x10000 is 0xF41F. Its upper ten bits, 0x3D, give d83d and its lower ten, 0x1F,
    // give dc1f.
    EXPECT_EQ(QVMisc::EncodeNonAsciiCharacters(fish), "\\ud83d\\udc1f");
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("a\\ud83d\\udc1fb"), "a" + fish + "b");
    // Not an escape: too short, or not led by \u; text between matches is kept.
    EXPECT_EQ(QVMisc::DecodeEncodedNonAsciiCharacters("\\u00e \\x0041 \\\\u0041"), "\\u00e \\x0041 \\A");
    // Letters that the pattern admits but that are not hexadecimal.
    EXPECT_THROW(QVMisc::DecodeEncodedNonAsciiCharacters("\\uzzzz"), QVFormatError);
}

TEST(QVMiscText, OrdinalsTimesAndNumbers) {
    // 11, 12 and 13 take "th" despite their last digit, and 111 shows that the last two digits
    // decide this. Negative numbers get no suffix.
    const std::pair<int32_t, const char*> ordinals[] = {{0, "0th"},     {1, "1st"},     {2, "2nd"},   {3, "3rd"},
                                                         {11, "11th"},  {12, "12th"},   {13, "13th"}, {21, "21st"},
                                                         {102, "102nd"}, {111, "111th"}, {-1, "-1"}};
    for (auto [n, text] : ordinals) EXPECT_EQ(QVMisc::ToOrdinal(n), text) << n;
    EXPECT_EQ(QVMisc::GetOrdinalSuffix(-3), "");
    EXPECT_EQ(QVMisc::GetOrdinalSuffix(23), "rd");

    // 3661 is 1 * 3600 + 1 * 60 + 1.
    EXPECT_EQ(QVMisc::ToTimeString(3661), "01:01:01");
    EXPECT_EQ(QVMisc::ToTimeString(59), "00:00:59");
    // Hours neither roll over into days nor stop at two digits.
    EXPECT_EQ(QVMisc::ToTimeString(100 * 3600), "100:00:00");
    EXPECT_EQ(QVMisc::ToNumberString(1234567), "1,234,567");
    EXPECT_EQ(QVMisc::ToNumberString(0), "0");
    // The sign does not count as a digit when the groups are formed.
    EXPECT_EQ(QVMisc::ToNumberString(-1000), "-1,000");

    EXPECT_TRUE(QVMisc::IsLatinString(""));
    EXPECT_TRUE(QVMisc::IsLatinString("Level 7!"));
    // The check is narrower than the name suggests, as an accented Latin letter already fails it.
    EXPECT_FALSE(QVMisc::IsLatinString("caf\xC3\xA9"));
}

TEST(QVMiscText, BetweenIntAndIntegerParsing) {
    // The arguments are the value, the low end and the high end, then whether each end is
    // included. Both are by default.
    EXPECT_TRUE(QVMisc::BetweenInt(5, 5, 10));
    EXPECT_FALSE(QVMisc::BetweenInt(5, 5, 10, false));
    EXPECT_TRUE(QVMisc::BetweenInt(10, 5, 10));
    EXPECT_FALSE(QVMisc::BetweenInt(10, 5, 10, true, false));

    EXPECT_EQ(QVMisc::ParseInt64(" -42 "), -42);
    EXPECT_EQ(QVMisc::ParseInt64("+7"), 7);
    EXPECT_EQ(QVMisc::ParseInt64("9223372036854775807"), INT64_MAX);
    // The magnitude of INT64_MIN is one more than INT64_MAX, so reading the digits as a positive
    // int64_t and then negating would overflow.
    EXPECT_EQ(QVMisc::ParseInt64("-9223372036854775808"), INT64_MIN);
    // Blanks are allowed around the number but not inside it, the whole text must be used, and a
    // value one past the maximum is refused, not wrapped.
    for (const char* bad : {"", " ", "-", "9223372036854775808", "1e3", "0x10", "1 2", "--1", "12a"})
        EXPECT_FALSE(QVMisc::ParseInt64(bad).has_value()) << bad;
    EXPECT_EQ(QVMisc::ParseInt32("2147483647"), INT32_MAX);
    EXPECT_FALSE(QVMisc::ParseInt32("2147483648").has_value());
}

TEST(QVMiscRandom, RangesStayInsideTheirBounds) {
    // The values are random, so many draws check the bounds. RandomRange excludes its upper end,
    // while SafeRandom may return 999999.
    for (int i = 0; i < 200; ++i) {
        const int32_t r = QVMisc::RandomRange(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        const int32_t s = QVMisc::SafeRandom();
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 999999);
    }
    // Equal bounds are no error and give the bound itself; only reversed bounds throw.
    EXPECT_EQ(QVMisc::RandomRange(9, 9), 9);
    EXPECT_EQ(QVMisc::RandomRange(INT32_MIN, INT32_MIN + 1), INT32_MIN);
    EXPECT_THROW(QVMisc::RandomRange(2, 1), std::out_of_range);
}

TEST(QVMiscRandom, ShufflesArePermutationsAndEqualItemsDoNotHang) {
    // The items are all different, so a lost or doubled one would break the permutation check. An
    // unchanged order is not treated as a failure, since a fair shuffle can produce it.
    std::vector<int> items(50);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> array = items;
    QVMisc::Shuffle(array);
    EXPECT_TRUE(std::is_permutation(array.begin(), array.end(), items.begin()));

    const std::vector<int> input = items;
    const std::vector<int> copy = QVMisc::ShuffleList(input);
    EXPECT_EQ(input, items);
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), items.begin()));
    // No order of equal items differs from the input, so a shuffle that retried until something
    // changed would never return.
    const std::vector<int> same(8, 3);
    EXPECT_EQ(QVMisc::ShuffleList(same), same);

    std::vector<int> inPlace = items;
    // The result is a reference to the argument itself, shuffled in place, unlike ShuffleList,
    // which leaves its input alone.
    EXPECT_EQ(&QVMisc::ShuffleListObject(inPlace), &inPlace);
    EXPECT_TRUE(std::is_permutation(inPlace.begin(), inPlace.end(), items.begin()));
    std::vector<int> one{42}, none;
    QVMisc::ShuffleListObject(one);
    QVMisc::ShuffleListObject(none);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_TRUE(none.empty());
}

// Uses the world only for its data folder, where the tests may create and delete files.
class QVMiscFiles : public WorldTest {};

TEST_F(QVMiscFiles, SizeAndRemovalOfFilesAndFolders) {
    const auto dir = world->dataFolder() / "shots";
    std::filesystem::create_directories(dir / "deep");
    const auto file = dir / "deep" / "a.png";
    std::ofstream(file) << "12345";
    EXPECT_EQ(QVMisc::GetFileSize(file.string()), 5);
    // A missing file and a folder both report 0, so a size of 0 does not prove that an empty file
    // exists.
    EXPECT_EQ(QVMisc::GetFileSize((dir / "missing").string()), 0);
    EXPECT_EQ(QVMisc::GetFileSize(dir.string()), 0);

    QVMisc::RemoveFile(dir.string());  // a folder is no file
    EXPECT_TRUE(std::filesystem::exists(dir));
    QVMisc::RemoveFile(file.string());
    EXPECT_FALSE(std::filesystem::exists(file));
    QVMisc::RemoveFile(file.string());  // nothing there: nothing happens
    // The folder still holds "deep", so the removal has to be recursive.
    QVMisc::RemoveDirecotry(dir.string());
    EXPECT_FALSE(std::filesystem::exists(dir));
    // The root and an empty path are refused with an exception.
    EXPECT_THROW(QVMisc::RemoveDirecotry("/"), std::invalid_argument);
    EXPECT_THROW(QVMisc::RemoveDirecotry(""), std::invalid_argument);
}

TEST(QVMiscUrl, PictureAddressNamesTheType) {
    // The id needs more than 32 bits, so it would be cut if it passed through an int32_t. The type
    // is written as the enumerator's name.
    const std::string url = QVMisc::GetFacebookPictureURL(int64_t{1234567890123}, FBPictureType::Square);
    EXPECT_TRUE(url.ends_with("/1234567890123/picture?type=Square")) << url;
    EXPECT_TRUE(QVMisc::GetFacebookPictureURL("kit", FBPictureType::Large).ends_with("/kit/picture?type=Large"));
}

}  // namespace
