// Rectangle placement, the canvas scaler's fit to real screens, and the layout groups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Builds small trees of rectangles, lets the engine place them, and compares the resulting world
// rectangles, sizes and anchored positions with figures worked out by hand. MakeRect creates each
// node, WorldRect reads back where it ended up, and ExpectRectNear compares the two. Plain
// anchored rectangles can be read straight after their setters. Canvases and layout groups need a
// pass first, either a forced canvas update, a forced rebuild of one root, or a world frame. The
// screen size is shared static state, so it has to be put back after each test.
class LayoutTest : public WorldTest {
protected:
    // The canvas tests change the screen size through a static setter, so it would otherwise carry
    // over into whichever test runs next.
    void TearDown() override {
        Application::SetScreenSize(750, 1334);
        WorldTest::TearDown();
    }
};

// Corner 0 is the lower left and corner 2 the upper right, so their difference gives width and
// height. This holds for rectangles that are not rotated.
Rect WorldRect(const RectTransform& rt) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void ExpectRectNear(Rect actual, Rect expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

// A null parent makes a root. The size delta equals the real size only while both anchors
// coincide; once the anchors are spread, it is added to the span between them. Anchors and pivot
// keep their defaults, which put an untouched root's centre on the origin.
RectTransform* MakeRect(const char* name, Transform* parent, Vec2 size = {100, 100}) {
    RectTransform* rt = GameObject::CreateUI(name, parent)->rectTransform();
    rt->SetSizeDelta(size);
    return rt;
}

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotsAndOffsets) {
    // A 400 x 300 root whose lower-left corner sits on the world origin.
    RectTransform* root = MakeRect("root", nullptr, {400, 300});
    root->SetPivot({0, 0});
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    };
    // Size is the anchor span plus the size delta, and the position places the pivot relative to
    // the anchors. For the top strip, the width is 400 - 40 = 360 and the top edge sits at 300 -
    // 10 = 290, so the 60-high strip starts at y = 230. For the last case, the anchors span x 100
    // to 300, and the offset of 5 gives x = 105.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125, 100, 50}},
        {"lower-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"upper-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {290, 230, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 260}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 60}, {20, 230, 360, 60}},
        {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {200, 100, 100, 50}},
        {"off-centre pivot, stretched", {0.25f, 0}, {0.75f, 1}, {0, 0}, {5, 0}, {0, -100}, {105, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = MakeRect(c.what, root);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRectNear(WorldRect(*rt), c.expected);
    }

    // Offsets set directly, and a stretched child of a stretched child.
    RectTransform* inset = MakeRect("inset", root);
    inset->SetAnchors({0, 0}, {1, 1});
    inset->SetOffsetMin({10, 20});
    // Offsets run from each anchor to the matching corner, so an inset from the upper right is
    // negative: 400 - 30 = 370 and 300 - 40 = 260 give the corner, hence 360 x 240.
    inset->SetOffsetMax({-30, -40});
    ExpectRectNear(WorldRect(*inset), {10, 20, 360, 240});
    RectTransform* inner = MakeRect("inner", inset);
    inner->SetAnchors({0, 0}, {0.5f, 1});
    // Clears the 100 x 100 that MakeRect set, leaving the size to the anchors alone: half of 360
    // is 180, at the full height of 240.
    inner->SetSizeDelta({0, 0});
    ExpectRectNear(WorldRect(*inner), {10, 20, 180, 240});
}

TEST_F(LayoutTest, CanvasScalerFitsTheReferenceScreenToRealScreens) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The scale blends the width ratio (w / 750) and the height ratio (h / 1334) as powers, not as
    // a plain average. At 1200 x 1334 the ratios are 1.6 and 1, and a match of 0.5 gives the
    // square root of 1.6, 1.26491, where an average would give 1.3.
    const Case cases[] = {
        {750, 1334, 0, 1},          {750, 1334, 0.5f, 1},         {750, 1334, 1, 1},
        {1080, 1920, 0, 1.44f},     {1080, 1920, 0.5f, 1.43964f}, {1080, 1920, 1, 1.43928f},
        {1440, 2560, 0, 1.92f},     {1440, 2560, 0.5f, 1.91952f}, {1440, 2560, 1, 1.91904f},
        {1200, 1334, 0, 1.6f},      {1200, 1334, 0.5f, 1.26491f}, {1200, 1334, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Application::SetScreenSize(c.w, c.h);
        GameObject* go = GameObject::CreateUI("canvas");
        auto* canvas = go->AddComponent<Canvas>();
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = c.match;
        // No frame runs in this loop, so the scaler's result has to be forced before it is read.
        // The match value must be set by then.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The canvas covers the screen in pixels, origin bottom-left...
        ExpectRectNear(WorldRect(*go->rectTransform()), {0, 0, float(c.w), float(c.h)}, 0.05f);
        // ...and measures it in reference units.
        EXPECT_NEAR(go->rectTransform()->rect().width, c.w / c.scale, 0.05f);
        EXPECT_NEAR(go->rectTransform()->rect().height, c.h / c.scale, 0.05f);
        // A 100-unit badge pinned to the top-right corner, 10 units in.
        RectTransform* badge = MakeRect("badge", go->transform());
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetPivot({1, 1});
        badge->SetAnchoredPosition({-10, -10});
        float s = c.scale;
        // The badge's far edges lie 10 + 100 units from the screen's corner, each unit being s
        // pixels. At scale 1.6 on a 1200-wide screen the left edge is 1200 - 176 = 1024 and the
        // width is 160.
        ExpectRectNear(WorldRect(*badge), {c.w - 110 * s, c.h - 110 * s, 100 * s, 100 * s}, 0.05f);
        // Each case starts with a single canvas, made for its own screen size.
        DestroyImmediate(go);
    }
}

TEST_F(LayoutTest, CanvasFollowsAScreenResizeAtTheNextUpdate) {
    // Under a moved and scaled holder, the canvas still lands on the screen's pixels.
    GameObject* holder = GameObject::Create("Screens");
    holder->transform()->SetPosition({40, -30, 0});
    holder->transform()->SetLocalScale({0.5f, 2, 1});
    GameObject* go = GameObject::CreateUI("canvas", holder->transform());
    go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    // Resized after the canvas exists, so the frame below has to pick up the change. Both sides
    // double the reference, giving a scale of 2 whatever the match value, and the width stays 750
    // units.
    Application::SetScreenSize(1500, 2668);
    world->Frames(1);
    ExpectRectNear(WorldRect(*go->rectTransform()), {0, 0, 1500, 2668});
    EXPECT_NEAR(go->rectTransform()->rect().width, 750, 0.01f);
}

// The board's grid: cells two units apart, centred on a container of no size.
TEST_F(LayoutTest, GridCentresFixedColumnsOnItsOrigin) {
    struct Case {
        int columns, rows;
        GridLayoutGroup::Corner corner;
        int rowSign;  // +1: rows counted from the bottom, -1: from the top
    };
    const Case cases[] = {
        {3, 2, GridLayoutGroup::Corner::UpperLeft, -1},
        {5, 5, GridLayoutGroup::Corner::LowerLeft, +1},
        {6, 7, GridLayoutGroup::Corner::LowerLeft, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        // With no size and its pivot on the world origin, the board has all its anchor points at
        // one spot. That is why a cell's anchored position and world position can be checked
        // against the same x and y.
        RectTransform* board = MakeRect("board", nullptr, {0, 0});
        auto* grid = board->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {2, 2};
        grid->childAlignment = TextAnchor::MiddleCenter;
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = c.columns;
        grid->startCorner = c.corner;
        std::vector<RectTransform*> cells;
        // Made 1 x 1 on purpose to differ from the cell size; the grid has to resize them to 2 x
        // 2.
        for (int i = 0; i < c.columns * c.rows; ++i) cells.push_back(MakeRect("cell", board, {1, 1}));
        LayoutRebuilder::ForceRebuildLayoutImmediate(board);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col) {
                RectTransform* cell = cells[r * c.columns + col];
                // Centres lie 2 apart and balance around zero: three columns give -2, 0, 2 and six
                // give -5 to 5. With two rows counted from the top, row 0 is at y = 1 and row 1 at
                // y = -1.
                float x = 2.0f * col - (c.columns - 1);
                float y = c.rowSign * (2.0f * r - (c.rows - 1));
                EXPECT_NEAR(cell->anchoredPosition().x, x, 1e-4f) << "cell " << col << "," << r;
                EXPECT_NEAR(cell->anchoredPosition().y, y, 1e-4f) << "cell " << col << "," << r;
                EXPECT_NEAR(cell->position().x, x, 1e-4f);
                EXPECT_NEAR(cell->position().y, y, 1e-4f);
                EXPECT_EQ(cell->size(), (Vec2{2, 2}));
            }
        DestroyImmediate(board->gameObject());
    }
}

TEST_F(LayoutTest, GridFlowsIntoTheColumnsThatFitWithPaddingAndSpacing) {
    RectTransform* box = MakeRect("box", nullptr, {300, 200});
    auto* grid = box->gameObject()->AddComponent<GridLayoutGroup>();
    // The order is left, right, top, bottom, so this is 10 on the left and 20 at the top.
    grid->padding = {10, 0, 20, 0};
    grid->cellSize = {50, 40};
    grid->spacing = {5, 6};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(MakeRect("cell", box));
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // (300 - 10 + 5) / 55 -> 5 columns; the sixth child opens the second row.
    EXPECT_NEAR(cells[4]->anchoredPosition().x, 10 + 4 * 55 + 25, 1e-3f);
    EXPECT_NEAR(cells[5]->anchoredPosition().x, 10 + 25, 1e-3f);
    EXPECT_NEAR(cells[6]->anchoredPosition().x, 10 + 55 + 25, 1e-3f);
    // Cells are measured from the box's top-left corner to their centres, with y negative going
    // down. The second row starts at 20 + 40 + 6 = 66, and half a cell more gives -86.
    EXPECT_NEAR(cells[6]->anchoredPosition().y, -(20 + 46) - 20, 1e-3f);
    EXPECT_NEAR(grid->preferredSize(1), 20 + 40 * 2 + 6, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupWithFitterStacksAndSizesItsContent) {
    RectTransform* list = MakeRect("list", nullptr, {300, 10});
    // With the pivot on the top edge, the fitter's growth from 10 to 330 goes downward and the top
    // stays at y = 0.
    list->SetPivot({0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 5, 5};
    group->spacing = 10;
    group->childForceExpandHeight = false;
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cards;
    for (int i = 0; i < 3; ++i) {
        cards.push_back(MakeRect("card", list));
        cards.back()->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(list->size().y, 5 + 3 * 100 + 2 * 10 + 5, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        Rect r = WorldRect(*cards[i]);
        // Each card takes 100 plus the gap of 10, so the tops lie at -5, -115 and -225.
        EXPECT_NEAR(r.yMax(), -(5 + 110.0f * i), 1e-3f) << i;  // top edges, from the list's top at y = 0
        EXPECT_NEAR(r.width, 300, 1e-3f);
    }
}

TEST_F(LayoutTest, HorizontalGroupSharesTheWidthBetweenFlexibleChildren) {
    RectTransform* bar = MakeRect("bar", nullptr, {300, 50});
    auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    std::vector<RectTransform*> tabs;
    for (int i = 0; i < 3; ++i) tabs.push_back(MakeRect("tab", bar));
    tabs[2]->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 2;  // twice the share
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // 280 to share, weights 1 : 1 : 2.
    EXPECT_NEAR(tabs[0]->size().x, 70, 1e-3f);
    EXPECT_NEAR(tabs[1]->size().x, 70, 1e-3f);
    EXPECT_NEAR(tabs[2]->size().x, 140, 1e-3f);
    // The bar is centred on the origin and starts at x = -150. Two tabs of 70 and two gaps of 10
    // come before the third tab, which puts its left edge at 10.
    EXPECT_NEAR(WorldRect(*tabs[2]).x, -150 + 160, 1e-3f);
    EXPECT_NEAR(tabs[0]->size().y, 50, 1e-3f);
}

TEST_F(LayoutTest, LayoutRunsAgainWhenChildrenChangeOrTheGroupIsReenabled) {
    RectTransform* column = MakeRect("column", nullptr, {100, 300});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Expansion would spread the 200 spare units between the children. With it off, and heights
    // left to the children, they stack tightly from the top edge at y = 150.
    group->childForceExpandHeight = false;
    group->childControlHeight = false;
    RectTransform* a = MakeRect("a", column, {100, 50});
    RectTransform* b = MakeRect("b", column, {100, 50});
    world->Frames(1);
    float bTop = WorldRect(*b).yMax();
    EXPECT_NEAR(bTop, 150 - 50, 1e-3f);

    // Hiding a child moves the next one up at the next canvas update.
    a->gameObject()->SetActive(false);
    world->Frames(1);
    EXPECT_NEAR(WorldRect(*b).yMax(), 150, 1e-3f);

    // A child moved by code stays put until something makes the layout run...
    b->SetAnchoredPosition({0, -200});
    // Two frames pass to show that writing a position does not by itself request a layout.
    world->Frames(2);
    EXPECT_NEAR(b->anchoredPosition().y, -200, 1e-3f);
    // ...such as turning the group off and on again.
    group->SetEnabled(false);
    // Enabling the group requests the layout that moving the child did not, and the next frame
    // puts b back at the top.
    group->SetEnabled(true);
    world->Frames(1);
    EXPECT_NEAR(WorldRect(*b).yMax(), 150, 1e-3f);
}

}  // namespace
