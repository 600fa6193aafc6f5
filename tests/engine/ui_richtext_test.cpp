// Rich-text tags of text labels split into styled runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Parses marked-up strings against a white base colour and size 30, and compares the runs field by
// field. Tags change the style of the text up to their closing tag or the end of the string, and
// inner tags build on the outer style. Malformed or unmatched tags stay in the text.
TEST(RichText, ParsesTagsIntoRuns) {
    const Color base = Color::White();
    const Color red = Color::FromRGB(0xff0000), orange = Color::FromRGB(0xffa500);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Neighbouring runs of equal style merge, as in "same look", and tags around nothing give no
    // run. Names ignore case and may be quoted. An eight-digit colour ends in alpha: 80 is 128 /
    // 255. Five digits or a size of 0 make the tag plain text.
    const Case cases[] = {
        {"plain", {{"plain", base, 30}}},
        {"ORVANE <color=RED>\xe2\x99\xa5</color> our supporters",
         {{"ORVANE ", base, 30}, {"\xe2\x99\xa5", red, 30}, {" our supporters", base, 30}}},
        {"He supports us \n<color='ORANGE'>Ann</color>", {{"He supports us \n", base, 30}, {"Ann", orange, 30}}},
        {"<color=#00FF0080>half</color>", {{"half", Color(0, 1, 0, 128 / 255.0f), 30}}},
        {"<size=40>big <b>bold</b></size> end",
         {{"big ", base, 40}, {"bold", base, 40, true}, {" end", base, 30}}},
        {"<b><i>both</i></b>", {{"both", base, 30, true, true}}},
        {"open <color=red>to the end", {{"open ", base, 30}, {"to the end", red, 30}}},
        {"<b>same</b><b> look</b>", {{"same look", base, 30, true}}},
        // Not tags: kept as written.
        {"a < b > c", {{"a < b > c", base, 30}}},
        // An unknown name is still a tag: its text takes the base colour, even inside another colour.
        {"<color=nosuch>x</color>", {{"x", base, 30}}},
        {"<color=red>a<color='NoSuch'>b</color>c</color>", {{"a", red, 30}, {"b", base, 30}, {"c", red, 30}}},
        {"<color=#A0B0C0>hex</color>", {{"hex", Color::FromRGB(0xA0B0C0), 30}}},
        {"<color=no such>x", {{"<color=no such>x", base, 30}}},
        {"<size=0>x", {{"<size=0>x", base, 30}}},
        {"<b>x</i>y", {{"x</i>y", base, 30, true}}},
        {"stray </b> close", {{"stray </b> close", base, 30}}},
        {"<color=#12345>x", {{"<color=#12345>x", base, 30}}},
        {"", {}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = Text::ParseRichText(c.text, base, 30);
        // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4f);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4f);
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4f);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4f);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].italic, c.runs[i].italic);
        }
    }
    // An unclosed tag is removed as well.
    EXPECT_EQ(Text::StripRichText("x <color=red>y</color> <b>z"), "x y z");
}

}  // namespace
