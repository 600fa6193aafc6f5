// UTF-8 / UTF-16 conversion: round trips and the replacement of every kind of broken input.
#include <gtest/gtest.h>

#include "engine/text/Utf.h"

namespace engine {
namespace {

// Checks both conversion directions, first with valid text that must survive the round trip and
// then with tables of broken input. Broken UTF-8 must be both repaired by Utf8ToUtf16 and rejected
// by IsValidUtf8, so the two have to agree on what is malformed.
TEST(Utf, RoundTripsAcrossAllEncodedLengths) {
    // 1, 2, 3 and 4 byte forms, the last one a surrogate pair in UTF-16.
    const std::string text = "cat \xC3\xA9 \xEA\xB3\xA0\xEC\x96\x91\xEC\x9D\xB4 \xF0\x9F\x90\xB1 \xEF\xBF\xBF";
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"cat \u00E9 \uACE0\uC591\uC774 \U0001F431 \uFFFF");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    EXPECT_TRUE(IsValidUtf8(text));
    // The explicit length 3 keeps the embedded NUL; without it both strings would end after the a.
    EXPECT_EQ(Utf8ToUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(Utf16ToUtf8(u"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
}

// A well-started but cut-off sequence counts as one error: E2 82 before A gives one replacement
// and keeps the A. Bytes that cannot continue a sequence count singly: 80 may not follow E0, so E0
// 80 AF gives three.
TEST(Utf, BrokenUtf8BecomesOneReplacementPerMaximalSubpart) {
    const struct {
        const char* name;
        std::string in;
        std::u16string out;
    } cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at end", "x\xE2\x82", u"x\uFFFD"},
        {"truncated before ASCII", "\xE2\x82" "A", u"\uFFFDA"},
        {"truncated four bytes", "\xF0\x9F\x90" "x", u"\uFFFDx"},
        {"two truncated in a row", "\xE2\x82\xE2\x82", u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.name;
        EXPECT_FALSE(IsValidUtf8(c.in)) << c.name;
    }
}

// A high surrogate without its partner must not swallow the next unit: D83D followed by A gives a
// replacement and then A. Only the high-then-low order forms a pair, so the reversed one gives two
// replacements.
TEST(Utf, LoneSurrogatesBecomeReplacement) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {std::u16string(1, char16_t(0xD800)), fffd},
        {std::u16string(1, char16_t(0xDC00)), fffd},
        {std::u16string{char16_t(0xD83D), u'A'}, fffd + "A"},
        {std::u16string{char16_t(0xDC31), char16_t(0xD83D)}, fffd + fffd},  // reversed pair
        {std::u16string{u'x', char16_t(0xD83D), char16_t(0xDC31)}, "x\xF0\x9F\x90\xB1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
}

}  // namespace
}  // namespace engine
