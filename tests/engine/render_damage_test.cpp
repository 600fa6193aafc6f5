// What a frame must redraw after the last one: items that changed, came, went or swapped places
// dirty their old and new rectangles and nothing else; a new size, a first frame or a change over
// most of the screen redraws it whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 400, kH = 300;

// A thing on screen: who draws it, where (screen pixels) and in what colour.
struct Thing {
    int id;
    PixelRect at;
    uint8_t shade = 200;
    Texture* texture = nullptr;
};

int g_ids[64];

void Build(DrawList& list, const std::vector<Thing>& things, int w = kW, int h = kH) {
    list.Reset(w, h);
    list.Clear({0, 0, w, h}, Color32{0, 0, 0, 255});
    for (const Thing& t : things) {
        list.BeginItem(&g_ids[t.id]);
        list.AddQuad(t.texture, {static_cast<float>(t.at.x), static_cast<float>(t.at.y), static_cast<float>(t.at.x + t.at.w),
                                 static_cast<float>(t.at.y + t.at.h), 0, 0, 1, 1, Color32{t.shade, 100, 50, 255}});
    }
    list.Finish();
}

bool Covered(const std::vector<PixelRect>& regions, const PixelRect& r) {
    // Every pixel of r in some region (the test's rectangles are small: checked pixel by pixel).
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            bool in = false;
            for (const PixelRect& g : regions) in = in || !g.Intersect({x, y, 1, 1}).empty();
            if (!in) return false;
        }
    return true;
}

bool Touched(const std::vector<PixelRect>& regions, const PixelRect& r) {
    for (const PixelRect& g : regions)
        if (!g.Intersect(r).empty()) return true;
    return false;
}

const PixelRect A{10, 10, 30, 30}, B{100, 10, 30, 30}, C{200, 10, 30, 30}, D{300, 200, 30, 30};
const PixelRect AB{25, 20, 30, 30};  // overlaps A

TEST(FrameDamage, OnlyWhatChangedIsRedrawn) {
    static Texture tex("t", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    const std::vector<Thing> base = {{1, A}, {2, B}, {3, C}, {4, D, 200, &tex}};
    struct Case {
        const char* name;
        std::function<void(std::vector<Thing>&)> change;
        std::vector<PixelRect> redrawn;  // must be covered
        std::vector<PixelRect> kept;     // must not be touched
        std::function<void()> meanwhile = [] {};  // between the two frames
    };
    const Case cases[] = {
        {"nothing", [](std::vector<Thing>&) {}, {}, {A, B, C, D}},
        {"a colour", [](std::vector<Thing>& t) { t[1].shade = 90; }, {B}, {A, C, D}},
        {"a move", [](std::vector<Thing>& t) { t[2].at = {250, 100, 30, 30}; }, {C, {250, 100, 30, 30}}, {A, B, D}},
        {"one gone", [](std::vector<Thing>& t) { t.erase(t.begin() + 1); }, {B}, {A, C, D}},
        {"one come in the middle", [](std::vector<Thing>& t) { t.insert(t.begin() + 2, Thing{9, {150, 150, 20, 20}}); },
         {{150, 150, 20, 20}}, {A, B, C, D}},
        {"two overlapping swap places",
         [](std::vector<Thing>& t) {
             t[1].at = AB;
             std::swap(t[0], t[1]);
         },
         {A, AB, B}, {C, D}},
        {"its texture's pixels change", [](std::vector<Thing>&) {}, {D}, {A, B, C},
         [] { tex.mutablePixels()[0] = 0xFF0000FFu; }},
        {"many come at the front, one changes behind them",
         [](std::vector<Thing>& t) {
             for (int i = 0; i < 20; ++i) t.insert(t.begin(), Thing{20 + i, {5 + 2 * i, 250, 2, 2}});
             t.back().shade = 10;
         },
         {{5, 250, 40, 2}, D}, {A, B, C}},
        {"the same thing drawn a second time",
         [](std::vector<Thing>& t) {
             t.push_back({2, {100, 150, 30, 30}});
         },
         {{100, 150, 30, 30}}, {A, B, C, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        FrameDamage damage;
        FrameDamage::Result r;
        const std::vector<Thing>& before = base;
        Build(list, before);
        damage.Update(list, r);
        ASSERT_TRUE(r.fresh) << "a first frame is drawn whole";
        Build(list, before);  // settles the frame kept
        damage.Update(list, r);
        ASSERT_TRUE(r.unchanged());
        c.meanwhile();
        std::vector<Thing> after = before;
        c.change(after);
        Build(list, after);
        damage.Update(list, r);
        EXPECT_FALSE(r.all.whole);
        if (c.redrawn.empty()) {
            EXPECT_TRUE(r.unchanged());
        }
        for (const PixelRect& p : c.redrawn) EXPECT_TRUE(Covered(r.all.rects, p)) << p.x << "," << p.y;
        for (const PixelRect& p : c.kept) EXPECT_FALSE(Touched(r.all.rects, p)) << p.x << "," << p.y;
        EXPECT_LE(r.all.rects.size(), FrameDamage::kMaxRegions);
    }
}

TEST(FrameDamage, TheWholeFrameWhenTheScreenChangesOrMostOfItDoes) {
    DrawList list;
    FrameDamage damage;
    FrameDamage::Result r;
    std::vector<Thing> things;
    for (int i = 0; i < 40; ++i) things.push_back({i, {(i % 8) * 50, (i / 8) * 60, 50, 60}});
    Build(list, things);
    damage.Update(list, r);
    Build(list, things);
    damage.Update(list, r);
    ASSERT_TRUE(r.unchanged());

    // A new screen size.
    Build(list, things, kW + 10, kH);
    damage.Update(list, r);
    EXPECT_TRUE(r.fresh);

    // Most things recoloured (a theme).
    Build(list, things);
    damage.Update(list, r);
    for (int i = 0; i < 30; ++i) things[static_cast<size_t>(i)].shade = 7;
    Build(list, things);
    damage.Update(list, r);
    EXPECT_TRUE(r.all.whole);
    EXPECT_FALSE(r.fresh);
    EXPECT_TRUE(r.all.rects.empty());

    // Forgotten (the screen's pixels lost).
    damage.Forget();
    Build(list, things);
    damage.Update(list, r);
    EXPECT_TRUE(r.fresh);
}

// Below a split (the first item of the upper layer), changes are also gathered on their own:
// where the kept lower layer must be drawn again. Something that moved from under the split to
// over it leaves its old place in the lower layer.
TEST(FrameDamage, ChangesBelowTheSplitAreGatheredApart) {
    const std::vector<Thing> base = {{1, A}, {2, B}, {3, C}, {4, D}};
    const uint32_t split = 3;  // items: the clear, 1, 2 | 3, 4 (the split's item is 3)
    const struct {
        const char* name;
        std::function<void(std::vector<Thing>&)> change;
        std::vector<PixelRect> lower;       // must be in the lower regions
        std::vector<PixelRect> upperOnly;   // in the regions, not the lower ones
    } cases[] = {
        {"below", [](std::vector<Thing>& t) { t[1].shade = 1; }, {B}, {}},
        {"above", [](std::vector<Thing>& t) { t[3].shade = 1; }, {}, {D}},
        {"the split itself", [](std::vector<Thing>& t) { t[2].shade = 1; }, {}, {C}},
        {"from below to above",
         [](std::vector<Thing>& t) {
             Thing moved = t[0];
             moved.at = {300, 100, 30, 30};
             t.erase(t.begin());
             t.push_back(moved);
         },
         {A}, {{300, 100, 30, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        FrameDamage damage;
        FrameDamage::Result r;
        Build(list, base);
        damage.Update(list, r, split);
        std::vector<Thing> after = base;
        c.change(after);
        Build(list, after);
        uint32_t at = 0;  // where the split is now
        while (at < list.items().size() && list.items()[at].id != &g_ids[3]) ++at;
        ASSERT_LT(at, list.items().size());
        damage.Update(list, r, at);
        ASSERT_FALSE(r.all.whole);
        for (const PixelRect& p : c.lower) {
            EXPECT_TRUE(Covered(r.lower.rects, p));
            EXPECT_TRUE(Covered(r.all.rects, p));
        }
        for (const PixelRect& p : c.upperOnly) {
            EXPECT_TRUE(Covered(r.all.rects, p));
            EXPECT_FALSE(Touched(r.lower.rects, p));
        }
        if (c.lower.empty()) {
            EXPECT_TRUE(r.lower.rects.empty());
        }
    }
}

// A cut at an item makes it a place to split the frame: its draws open a command and nothing
// after it joins one before, though the same texture and clip would otherwise join there.
TEST(FrameDamage, ACutItemBeginsACommandNothingLaterJoinsBelow) {
    static Texture tex("t", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "not cut");
        DrawList list;
        list.SetCut(cut ? &g_ids[2] : nullptr);
        list.Reset(kW, kH);
        auto quad = [&](int id, Texture* t, float x) {
            list.BeginItem(&g_ids[id]);
            list.AddQuad(t, {x, 10, x + 20, 30, 0, 0, 1, 1, Color32{9, 9, 9, 255}});
        };
        quad(1, &tex, 10);      // a command of the texture
        quad(2, nullptr, 100);  // plain, apart from it
        quad(3, &tex, 200);     // joins the first command unless cut
        list.Finish();
        const auto& items = list.items();
        ASSERT_EQ(items.size(), 3u);  // nothing drew before the first
        ASSERT_EQ(items[1].id, &g_ids[2]);
        if (cut) {
            EXPECT_TRUE(items[1].ownCommand);
            EXPECT_GE(items[2].command, items[1].command);
        } else {
            EXPECT_FALSE(items[1].ownCommand) << "the third quad joined below it";
            EXPECT_LT(items[2].command, items[1].command);
        }
    }
}

// A clip cuts what an item may touch, and a quad's bounds reach the pixels its edges round to.
TEST(FrameDamage, BoundsAreTheClippedPixelsAnItemMayTouch) {
    DrawList list;
    list.Reset(kW, kH);
    list.BeginItem(&g_ids[0]);
    list.SetClip({0, 0, 50, 50});
    list.AddQuad(nullptr, {40.4f, 10.6f, 80.0f, 20.2f, 0, 0, 1, 1, Color32{1, 2, 3, 255}});
    list.BeginItem(&g_ids[1]);
    list.SetClip({0, 0, kW, kH});
    list.AddQuad(nullptr, {100.5f, 100.5f, 100.9f, 130.0f, 0, 0, 1, 1, Color32{1, 2, 3, 255}});
    list.Finish();
    ASSERT_EQ(list.items().size(), 2u);
    const PixelRect a = list.items()[0].bounds, b = list.items()[1].bounds;
    EXPECT_LE(a.x, 40);
    EXPECT_LE(a.y, 10);
    EXPECT_EQ(a.x + a.w, 50) << "cut by the clip";
    EXPECT_GE(a.y + a.h, 21);
    EXPECT_LE(b.x, 100);
    EXPECT_GE(b.x + b.w, 101) << "a hairline still covers its pixel";
    for (const DrawCommand& c : list.commands())
        if (c.kind == DrawCommand::Kind::Quads) {
            EXPECT_FALSE(c.bounds.empty());
        }
}

}  // namespace
