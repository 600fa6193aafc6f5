// Composite formatting: every format string the game uses, rounding, and malformed patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/Format.h"

namespace engine {
namespace {

// Checks number formatting along two routes: ExpectAll sends each table row to FormatNumber
// directly and to Format through a "{0:...}" pattern, so a row passes only when both give the same
// text. The tables cover padding, grouping, rounding, the other numeric formats and plain output.
// The last two tests call Format with whole patterns, first valid ones and then malformed ones
// that must throw. The tests share no state.
struct Case {
    FormatArg value;
    const char* fmt;
    const char* want;
};

void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // An empty fmt builds "{0:}", so a colon with nothing after it must print the same as
        // FormatNumber with an empty format.
        const std::string pattern = std::string("{0:") + c.fmt + "}";
        EXPECT_EQ(FormatNumber(c.value, c.fmt), c.want) << "format \"" << c.fmt << "\" case " << c.want;
        EXPECT_EQ(Format(pattern, {c.value}), c.want) << pattern;
    }
}

// The zeros count digits, not the sign: -7 with "00" is three characters long. Halves round away
// from zero, so 2.5 gives 03 and -2.5 gives -03. INT64_MIN is here because its magnitude is one
// more than INT64_MAX and cannot be reached by negating an int64_t.
TEST(Format, ZeroPadding) {
    ExpectAll({
        {7, "00", "07"},           {7, "000", "007"},         {7, "0000", "0007"},
        {7, "00000", "00007"},     {-7, "00", "-07"},         {-7, "00000", "-00007"},
        {0, "00", "00"},           {123456, "00", "123456"},  {-123456, "000", "-123456"},
        {2.5, "00", "03"},         {-2.5, "00", "-03"},       {9.5, "0", "10"},
        {0.4, "00", "00"},         {-0.4, "00", "00"},        // rounds to zero: no sign
        {INT64_MIN, "00", "-9223372036854775808"},
    });
}

// Both spellings must print alike. Rounding comes before grouping: 999.5 becomes 1000 and only
// then gains its comma. The 64-bit limits have more digits than a double can hold, so integers
// must not pass through one.
TEST(Format, ThousandsWithoutDecimals) {
    for (const char* fmt : {"N0", "#,##0"}) {
        ExpectAll({
            {0, fmt, "0"},
            {999, fmt, "999"},
            {1000, fmt, "1,000"},
            {1234567, fmt, "1,234,567"},
            {-1234567, fmt, "-1,234,567"},
            {2.5, fmt, "3"},
            {-2.5, fmt, "-3"},
            {999.5, fmt, "1,000"},
            {0.49, fmt, "0"},
            {1e15, fmt, "1,000,000,000,000,000"},
            {INT64_MAX, fmt, "9,223,372,036,854,775,807"},
            {INT64_MIN, fmt, "-9,223,372,036,854,775,808"},
            {UINT64_MAX, fmt, "18,446,744,073,709,551,615"},
        });
    }
}

// N groups thousands and F does not, hence 1234567.0 without commas. With 99.95 the rounding
// carries through both nines and adds a digit in front.
TEST(Format, FixedDecimals) {
    ExpectAll({
        {1234.5, "N2", "1,234.50"},  {-1234.567, "N2", "-1,234.57"}, {5, "N2", "5.00"},
        {0.125, "N2", "0.13"},        // exactly half: away from zero
        {1.005, "N2", "1.00"},        // the double is just below 1.005
        {2.25, "F1", "2.3"},         {-2.25, "F1", "-2.3"},          {0.05, "F1", "0.1"},
        {1234567.0, "F1", "1234567.0"}, {-0.04, "F1", "0.0"},       {3, "F1", "3.0"},
        {3, "0.0", "3.0"},           {2.45, "0.0", "2.5"},           {-1234.56, "#,##0.00", "-1,234.56"},
        {0.5f, "F2", "0.50"},        {99.95, "0.0", "100.0"},
        // Custom formats see the double rounded to 15 digits first (1.00500000000000).
        {1.005, "0.00", "1.01"},
    });
}

// D5 pads to five digits with the sign extra. X follows the width of the argument type, so an
// int32_t of -1 gives eight digits. The trailing comma in "#,##0," divides by 1000: 1234567
// becomes 1234.567 and prints 1,235. A second section formats negatives without a minus and a
// third takes zero.
TEST(Format, OtherNumericFormats) {
    ExpectAll({
        {42, "D5", "00042"},   {-42, "D5", "-00042"},   {42, "D", "42"},
        {255, "X", "FF"},      {255, "x4", "00ff"},      {int32_t{-1}, "X", "FFFFFFFF"},
        {0.125, "P1", "12.5 %"}, {1234.5, "E2", "1.23E+003"}, {1234567, "G3", "1.23E+06"},
        {0.5, "#.##", ".5"},   {1.5, "0.##", "1.5"},    {2, "0.##", "2"},
        {0, "#", ""},          {0.25, "0%", "25%"},      {1234567, "#,##0,", "1,235"},
        {-5, "0;(0)", "(5)"},  {5, "0;(0)", "5"},        {0, "0;(0);zero", "zero"},
        {5, "'x'0 \"pt\"", "x5 pt"}, {5, "\\#0", "#5"},  {1234, "00-00", "12-34"},
        {12.345, ".00", "12.35"},
    });
}

// A float must be shortened at float precision; 0.1f widened to double would print many more
// digits. Plain notation holds from 0.0001 up to 1e14 in these rows, with exponents at 1.5e-5 and
// 1e15. Text, NaN and infinities ignore the number format.
TEST(Format, PlainItemsPrintShortestRoundTrip) {
    ExpectAll({
        {0.5, "", "0.5"},      {3.0, "", "3"},           {-7.0, "", "-7"},
        {0.1, "", "0.1"},      {1.0 / 3, "", "0.3333333333333333"},
        {1e14, "", "100000000000000"}, {1e15, "", "1E+15"}, {1.5e-5, "", "1.5E-05"},
        {0.0001, "", "0.0001"}, {-0.0, "", "0"},         {0.1f, "", "0.1"},
        {2.5f, "", "2.5"},     {-42, "", "-42"},         {UINT64_MAX, "", "18446744073709551615"},
        {true, "", "True"},    {'x', "", "x"},           {"text", "00", "text"},
        {std::numeric_limits<double>::quiet_NaN(), "N0", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {-std::numeric_limits<float>::infinity(), "0.0", "-Infinity"},
    });
}

TEST(Format, CompositePatterns) {
    const std::string name = "Pip";
    EXPECT_EQ(Format("{0} got {1:N0} fish", name, 12345), "Pip got 12,345 fish");
    EXPECT_EQ(Format("{1}{0}{1}", std::string_view("a"), "b"), "bab");
    EXPECT_EQ(Format("{{{0}}} {{}}", 5), "{5} {}");
    // A positive width aligns right and a negative one left. The format applies before the width:
    // 7 becomes 07, then one space fills it to 3.
    EXPECT_EQ(Format("[{0,5}] [{0,-5}] [{1,3:00}]", "ab", 7), "[   ab] [ab   ] [ 07]");
    // Two characters take six bytes here, so width 4 adds two spaces; counting bytes would add
    // none.
    EXPECT_EQ(Format("[{0,4}]", "\xEA\xB3\xA0\xEC\x96\x91"), "[  \xEA\xB3\xA0\xEC\x96\x91]");  // width in characters
    EXPECT_EQ(Format("Stage {0:000} - {1:0.0}s", 7, 12.25f), "Stage 007 - 12.3s");
    EXPECT_EQ(Format("no items"), "no items");
    // int8_t is a character type in C++, so this row makes sure it prints as a number.
    EXPECT_EQ(Format("{0}", std::vector<FormatArg>{int8_t{-128}}), "-128");
}

TEST(Format, MalformedPatternsThrow) {
    const char* bad[] = {
        "{",   "}",     "a}b",   "{0",       "{0:N0",  "{a}",   "{-1}", "{ 0}", "{0,}",
        "{0:{}", "{1}", "{2}",   "{9999999999999}", "{0,99999999}",
        "{0:D}",        // D needs an integer; arg 0 is a double
        "{0:Q}",        // unsupported standard format
        "{0:N1000}",    // precision too large
        "{0:'abc}",     // unterminated quote
        "{0:0.0E+0}",   // scientific custom format
        "{0:0;0;0;0}",  // four sections
    };
    // The only argument is the double 1.5, which puts {1} and {2} out of range. Oversized indexes
    // must also end in invalid_argument; std::out_of_range is not derived from it and would fail
    // here.
    for (const char* pattern : bad) EXPECT_THROW(Format(pattern, 1.5), std::invalid_argument) << pattern;
    EXPECT_THROW(Format("{0}"), std::invalid_argument);
    EXPECT_THROW(FormatNumber(2.5, "X"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
