// What a frame shows: draw order (layers, orders, hierarchy, cameras), canvas rules (groups,
// masks, inactive and disabled elements, fills), staged line edits, layout agreement, captures
// and art loading.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DiscreteLines.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ShadowHoles.h"
#include "engine/ui/Text.h"
#include "render_support.h"

using namespace engine;

namespace {

// Each colour has channels of exactly 0 or 1, so an opaque pixel reads back as exactly 0 or 255
// and the tests can compare with equality instead of a tolerance.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Each test builds a scene, captures a frame and reads single pixels from it. Canvas rectangles
// count y up from the bottom, while the captured rows count down from the top, so a height y is
// read at row 320 - y. The sample points assume a frame 240 pixels wide and 320 high.
class RenderBehaviour : public render_test::RenderTest {
protected:
    // Set again for each test by SetUp. The rotation test also uses it to turn world points into
    // screen points.
    Camera* cam = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        // The black background is part of the checks: a pixel reading (0, 0, 0) means that nothing
        // visible was drawn there.
        cam = MakeCamera("Main Camera", 5, Color::Black());
        cam->gameObject()->SetTag("MainCamera");
    }
    Camera* MakeCamera(const std::string& name, float size, Color bg) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -10});
        Camera* c = go->AddComponent<Camera>();
        c->orthographicSize = size;
        c->backgroundColor = bg;
        return c;
    }
    // A plain square sprite of `size` world units at the origin.
    SpriteRenderer* Square(const std::string& name, Color color, float size = 4, Transform* parent = nullptr) {
        // Made on the first call and shared by all later squares, so a test must not change it.
        // Size comes from the object's scale and colour from the renderer's tint.
        static Sprite* white = Textures::SpriteFor(Textures::White(), 1);
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalScale({size, size, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = white;
        sr->color = color;
        return sr;
    }
    Canvas* Overlay(int order = 0) {
        Canvas* c = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // An image at pixel rectangle (x, y from the bottom-left) under `parent`.
    Image* Box(Transform* parent, Rect r, Color color) {
        GameObject* go = GameObject::CreateUI("Box", parent);
        RectTransform* rt = go->rectTransform();
        // With both anchors and the pivot at the parent's lower-left corner, the anchored position
        // is the rectangle's own corner and the size delta is its full size. Coordinates therefore
        // count from the parent's corner, not the screen's.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.min());
        rt->SetSizeDelta(r.size());
        Image* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    }
    // An element filling its parent's rectangle.
    GameObject* Stretched(Transform* parent) {
        GameObject* go = GameObject::CreateUI("Layer", parent);
        // Anchors at opposite corners with no extra size give the parent's own rectangle, so a Box
        // placed under this element uses the same coordinates as one placed directly under the
        // parent.
        go->rectTransform()->SetAnchors({0, 0}, {1, 1});
        go->rectTransform()->SetSizeDelta({0, 0});
        return go;
    }
    // The main camera looks at the world origin, so this pixel shows whatever is in front there,
    // which is where Square puts its sprites.
    static Color32 Center(const Renderer::Pixels& px) { return px.At(px.width / 2, px.height / 2); }
};

// Both squares have the same size and place, so the centre pixel shows only the one drawn last.
TEST_F(RenderBehaviour, WorldItemsSortByLayerThenOrderThenHierarchy) {
    struct Case {
        const char* name;
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        bool aOnTop;
    };
    // In the first row A wins with order -5 against 10, because orders are compared only within
    // one layer. In the third, A's unknown layer counts as Default and so falls behind Game. In
    // the last, everything ties and B, created second, covers A.
    const Case cases[] = {
        {"layer beats order", "Game", -5, "Default", 10, true},
        {"order within a layer", "Board", 2, "Board", 1, true},
        {"unknown layer sorts as Default", "NoSuchLayer", 0, "Game", 0, false},
        {"tie goes to the later object", "Default", 0, "Default", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* a = Square("A", kRed);
        SpriteRenderer* b = Square("B", kBlue);
        a->sortingLayerName = c.layerA;
        a->sortingOrder = c.orderA;
        b->sortingLayerName = c.layerB;
        b->sortingOrder = c.orderB;
        EXPECT_EQ(Center(Renderer::CapturePixels()), c.aOnTop ? Color32(255, 0, 0) : Color32(0, 0, 255));
        // Removed at once, since squares left over from this case would still cover the centre in
        // the next one.
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
}

// Ties follow the hierarchy as it stands at each frame: reordering siblings or moving an object
// under another parent between frames changes what is on top.
TEST_F(RenderBehaviour, TiesFollowTheHierarchyFromFrameToFrame) {
    GameObject* holder = GameObject::Create("Holder");
    Square("A", kRed, 4, holder->transform());
    SpriteRenderer* b = Square("B", kBlue, 4, holder->transform());
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(0, 0, 255)) << "the later sibling on top";
    // Index 0 puts B before A under the same parent, so A becomes the later sibling and covers it.
    // Neither sorting layer nor order has changed.
    b->gameObject()->SetSiblingIndex(0);
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(255, 0, 0)) << "after reordering the siblings";
    // This root is created after Holder, so anything under it comes later in the hierarchy than A,
    // whatever its index among its own siblings.
    GameObject* later = GameObject::Create("Later");
    b->gameObject()->SetParent(later);
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(0, 0, 255)) << "after moving under a later root";
    DestroyImmediate(holder);
    DestroyImmediate(later);
}

// A name's layer value is kept between frames; a layer added later still counts.
TEST_F(RenderBehaviour, ALayerAddedAfterItsNameWasSetSortsInFront) {
    SpriteRenderer* a = Square("A", kRed);
    SpriteRenderer* b = Square("B", kBlue);
    a->sortingLayerName = "Added later";
    // A's name is unknown at first and counts as Default, which lies behind Top. Once the layer is
    // added it goes in front of Top, and A must come forward without its renderer being touched
    // again.
    b->sortingLayerName = "Top";
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(0, 0, 255)) << "unknown: sorts as Default";
    SortingLayer::Add("Added later");
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(255, 0, 0)) << "now the front layer";
}

TEST_F(RenderBehaviour, WorldCanvasSortsAmongSpritesAndCamerasDrawByDepth) {
    GameObject* board = GameObject::CreateUI("Board");
    Canvas* canvas = board->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingLayerName = "Board";
    // The board is four world units square around the origin, so the box filling it covers the
    // centre pixel, just as the sprite does.
    board->rectTransform()->SetSizeDelta({4, 4});
    Box(board->transform(), {0, 0, 4, 4}, kBlue);  // from the board's lower-left corner
    SpriteRenderer* sprite = Square("Sprite", kRed);
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(0, 0, 255)) << "Board is in front of Default";
    sprite->sortingLayerName = "Top";
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(255, 0, 0));

    // A second camera over the left half, drawn later by depth, clears its own viewport.
    Camera* left = MakeCamera("Left", 5, Color(0, 1, 0, 1));
    left->depth = 1;
    // A quarter of the width is 60 of 240 pixels: the sample at x = 10 lies inside this viewport
    // and the centre at x = 120 outside it.
    left->rect = {0, 0, 0.25f, 1};
    // An empty mask leaves this camera no objects to draw, so the green pixel can come only from
    // clearing its background, and the red centre shows that the clear stays within the viewport.
    left->cullingMask = 0;
    Renderer::Pixels px = Renderer::CapturePixels();
    EXPECT_EQ(px.At(10, 10), Color32(0, 255, 0));
    EXPECT_EQ(Center(px), Color32(255, 0, 0));
}

TEST_F(RenderBehaviour, CanvasHierarchyGroupsAndSkippedElements) {
    Canvas* canvas = Overlay();
    Transform* root = canvas->transform();
    Box(root, {0, 0, 120, 320}, kRed);
    // Red spans x 0 to 120 and blue 60 to 180, so x = 30 shows red alone and x = 100 tests the
    // overlap.
    Box(root, {60, 0, 120, 320}, kBlue);  // later sibling: on top where they overlap
    Image* hidden = Box(root, {0, 0, 240, 40}, Color::White());
    hidden->gameObject()->SetActive(false);
    Image* disabled = Box(root, {0, 280, 240, 40}, Color::White());
    disabled->SetEnabled(false);
    GameObject* group = Stretched(root);
    // White over black at alpha 0.5 gives about 128. The inner group's box gets 0.5 * 0.5 = 0.25,
    // about 64. Both boxes start at x = 200, clear of the blue one, so nothing else mixes in.
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box(group->transform(), {200, 100, 40, 40}, Color::White());
    GameObject* inner = Stretched(group->transform());
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box(inner->transform(), {200, 180, 40, 40}, Color::White());

    Renderer::Pixels px = Renderer::CapturePixels();
    EXPECT_EQ(px.At(30, 160), Color32(255, 0, 0));
    EXPECT_EQ(px.At(100, 160), Color32(0, 0, 255));
    // Row 300 is 20 pixels above the bottom, inside the inactive strip, and row 10 is 310 above
    // it, inside the disabled one. White at either would mean that a skipped element was drawn.
    EXPECT_EQ(px.At(100, 300), Color32(0, 0, 255)) << "inactive object drawn";
    EXPECT_EQ(px.At(100, 10), Color32(0, 0, 255)) << "disabled graphic drawn";
    Color32 half = px.At(220, 320 - 120), fourth = px.At(220, 320 - 200);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(fourth.r, 64, 2) << "group alphas multiply down the tree";
}

TEST_F(RenderBehaviour, MasksClipAndOverrideCanvasesSortOnTheirOwn) {
    Canvas* canvas = Overlay();
    // The frame is fully transparent, which shows that the mask clips by its rectangle and not by
    // what its image paints. It leaves only x and y from 40 to 120 of a child that covers 0 to
    // 200.
    Image* frame = Box(canvas->transform(), {40, 40, 80, 80}, Color(0, 0, 0, 0));
    frame->gameObject()->AddComponent<RectMask2D>();
    Box(frame->transform(), {-40, -40, 200, 200}, kRed);  // larger than its mask

    GameObject* popup = Stretched(canvas->transform());
    Canvas* nested = popup->AddComponent<Canvas>();
    // Without this the popup would sort with its parent canvas at order 0 and be hidden by the
    // green box of the canvas at order 1, which has the same rectangle.
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    Box(popup->transform(), {100, 200, 40, 40}, kBlue);
    Canvas* other = Overlay(1);
    Box(other->transform(), {100, 200, 40, 40}, Color(0, 1, 0, 1));

    Renderer::Pixels px = Renderer::CapturePixels();
    EXPECT_EQ(px.At(80, 320 - 80), Color32(255, 0, 0));
    EXPECT_EQ(px.At(20, 320 - 20), Color32(0, 0, 0)) << "drawn outside its mask";
    EXPECT_EQ(px.At(130, 320 - 150), Color32(0, 0, 0)) << "drawn outside its mask";
    EXPECT_EQ(px.At(120, 320 - 220), Color32(0, 0, 255)) << "order 5 should be above order 1";
}

// The hole images are transparent and serve only as rectangles: each cuts a circle fitted to its
// element as it stands at draw time, including its scale and whether it is active.
TEST_F(RenderBehaviour, ShadowHolesAreSeeThroughWithASoftRim) {
    Canvas* canvas = Overlay();
    Box(canvas->transform(), {0, 0, 240, 320}, kRed);  // what the shadow covers
    Image* shadow = Box(canvas->transform(), {0, 0, 240, 320}, Color(0, 0, 0, 1));
    auto* holes = shadow->gameObject()->AddComponent<ShadowHoles>();
    // A quarter of the radius is soft: for radius 40 the rim runs from 30 to 40 pixels from the
    // centre, and anything nearer is fully open.
    holes->softness = 0.25f;
    // Two holes of radius 40 whose squares overlap, one half open (scale 0.5), one hidden.
    Image* a = Box(canvas->transform(), {40, 140, 80, 80}, Color(0, 0, 0, 0));
    Image* b = Box(canvas->transform(), {90, 120, 80, 80}, Color(0, 0, 0, 0));
    Image* half = Box(canvas->transform(), {120, 20, 80, 80}, Color(0, 0, 0, 0));
    // Scaling works around the pivot. With the pivot at the middle, (160, 60), the hole shrinks to
    // radius 20 in place; from the corner its centre would slide to (140, 40).
    half->rectTransform()->SetPivot({0.5f, 0.5f});
    half->rectTransform()->SetAnchoredPosition({160, 60});
    half->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Image* hidden = Box(canvas->transform(), {0, 240, 80, 80}, Color(0, 0, 0, 0));
    hidden->gameObject()->SetActive(false);
    for (Image* h : {a, b, half, hidden}) holes->holes.emplace_back(h->rectTransform());

    Renderer::Pixels px = Renderer::CapturePixels();
    auto at = [&](int x, int yUp) { return px.At(x, 320 - yUp); };
    EXPECT_EQ(at(80, 180), Color32(255, 0, 0)) << "a hole's middle shows what is under the shadow";
    EXPECT_EQ(at(130, 160), Color32(255, 0, 0));
    // This point is 25 across and 10 up or down from both centres, about 27 pixels away, so it
    // lies in the fully open part of each. Neither hole may put shadow back where the other cut
    // it.
    EXPECT_EQ(at(105, 170), Color32(255, 0, 0)) << "where holes overlap both cut";
    EXPECT_EQ(at(160, 60), Color32(255, 0, 0)) << "a half-open hole";
    // 30 pixels from the centre: outside the scaled radius of 20, though a full-size hole would
    // still be open here.
    EXPECT_EQ(at(160, 90), Color32(0, 0, 0)) << "a half-open hole is half as wide";
    EXPECT_EQ(at(40, 280), Color32(0, 0, 0)) << "a hidden hole cuts nothing";
    EXPECT_EQ(at(200, 300), Color32(0, 0, 0));
    // 36 across and 36 down from the centre is about 51 pixels, beyond the radius of 40 though
    // still inside the element's square.
    EXPECT_EQ(at(44, 144), Color32(0, 0, 0)) << "the corner of a hole's square stays dark";
    Color32 rim = at(80 - 35, 180);  // halfway through the soft rim
    // 35 pixels from the centre is midway between 30 and 40, so about half the red shows through.
    // The wide bounds leave the exact curve of the rim free.
    EXPECT_GT(rim.r, 90);
    EXPECT_LT(rim.r, 165);
}

TEST_F(RenderBehaviour, FilledImagesShowTheirAmount) {
    Canvas* canvas = Overlay();
    Image* bar = Box(canvas->transform(), {0, 200, 200, 40}, kRed);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Half of 200 pixels fills x 0 to 100 from the left, so 50 is red and 150 empty. Filling from
    // the right later swaps the two.
    bar->fillAmount = 0.5f;
    Image* clock = Box(canvas->transform(), {40, 20, 160, 160}, kBlue);
    clock->type = Image::Type::Filled;
    clock->fillMethod = Image::FillMethod::Radial360;
    clock->fillOrigin = Image::Origin360Top;
    // A quarter turn from the top. The samples lie 40 pixels across and 40 up or down from the
    // centre (120, 100), on the diagonals, well away from the edges between quarters.
    clock->fillAmount = 0.25f;

    Renderer::Pixels px = Renderer::CapturePixels();
    int barY = 320 - 220;
    EXPECT_EQ(px.At(50, barY), Color32(255, 0, 0));
    EXPECT_EQ(px.At(150, barY), Color32(0, 0, 0));
    // Clockwise from the top: the upper-right quarter only.
    int cy = 320 - 100;
    EXPECT_EQ(px.At(160, cy - 40), Color32(0, 0, 255));
    EXPECT_EQ(px.At(80, cy - 40), Color32(0, 0, 0));
    EXPECT_EQ(px.At(160, cy + 40), Color32(0, 0, 0));
    bar->fillOrigin = Image::OriginRight;
    // The same quarter now runs the other way from the top, so the upper-left sample fills and the
    // upper-right one empties.
    clock->fillClockwise = false;
    px = Renderer::CapturePixels();
    EXPECT_EQ(px.At(150, barY), Color32(255, 0, 0));
    EXPECT_EQ(px.At(80, cy - 40), Color32(0, 0, 255));
    EXPECT_EQ(px.At(160, cy - 40), Color32(0, 0, 0));
}

TEST_F(RenderBehaviour, DiscreteLineEditsShowAtDraw) {
    auto* lines = GameObject::Create("Walls")->AddComponent<DiscreteLines>();
    // One world unit wide and lying along y = 0, the line passes over the centre pixel.
    lines->width = 1;
    lines->Resize(2);
    lines->SetPoint(0, {-3, 0});
    lines->SetPoint(1, {3, 0});
    lines->SetColor(Color32(255, 0, 0));
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(0, 0, 0)) << "shown before Draw()";
    lines->Draw();
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(255, 0, 0));
    lines->SetSegmentColor(0, Color32(0, 0, 255));
    // Both the new colour and the removal stay pending: the frame goes on showing the last drawn
    // red line until Draw() is called, which then leaves no line at all.
    lines->Resize(0);
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(255, 0, 0));
    lines->Draw();
    EXPECT_EQ(Center(Renderer::CapturePixels()), Color32(0, 0, 0));
}

// Stretched anchors, off-centre pivots and uneven scale are combined so that an error in any one
// step moves an edge. On a 240 by 320 canvas the panel is 0.8 * 240 - 10 = 182 wide, the child
// 0.75 * 182 - 4 = 132.5, and on screen 132.5 * 0.8 = 106.
TEST_F(RenderBehaviour, NestedRectanglesLandWhereTheirWorldCornersSay) {
    Canvas* canvas = Overlay();
    GameObject* panel = GameObject::CreateUI("Panel", canvas->transform());
    RectTransform* p = panel->rectTransform();
    p->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
    p->SetSizeDelta({-10, 6});
    p->SetPivot({0.3f, 0.6f});
    p->SetAnchoredPosition({5, -7});
    p->SetLocalScale({0.8f, 1.1f, 1});
    GameObject* child = GameObject::CreateUI("Child", panel->transform());
    RectTransform* c = child->rectTransform();
    c->SetAnchors({0.25f, 0}, {1, 0.5f});
    c->SetSizeDelta({-4, 10});
    c->SetPivot({1, 0});
    c->SetAnchoredPosition({-3, 2});
    child->AddComponent<Image>()->color = kRed;

    Vec3 corners[4];
    c->GetWorldCorners(corners);  // screen pixels, origin bottom-left
    Renderer::Pixels px = Renderer::CapturePixels();
    // The limits start inside out, so if no red pixel is found they stay impossible and the checks
    // below fail.
    int x0 = px.width, x1 = -1, y0 = px.height, y1 = -1;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (px.At(x, y).r == 255) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    EXPECT_NEAR(x0, corners[0].x, 1);
    // x1 is the index of the last red pixel, whose right edge is at x1 + 1, and that edge is what
    // the corner gives. Corner 0 is the lower left and corner 2 the upper right, so the top row
    // compares with corner 2 after turning y over.
    EXPECT_NEAR(x1 + 1, corners[2].x, 1);
    EXPECT_NEAR(y0, px.height - corners[2].y, 1);
    EXPECT_NEAR(y1 + 1, px.height - corners[0].y, 1);
}

TEST_F(RenderBehaviour, CaptureWritesAPngInPlace) {
    Square("A", kRed);
    auto dir = world->dataFolder();
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(Renderer::CaptureToPNG(path));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, kWidth);
    EXPECT_EQ(s->h, kHeight);
    SDL_FreeSurface(s);
    // A successful capture must leave no temporary file beside the picture.
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
    EXPECT_FALSE(Renderer::CaptureToPNG((dir / "missing-folder" / "shot.png").string()));

    // This step comes last because in Null mode no pixels come back, so both kinds of capture must
    // report failure. The new file name keeps the earlier picture from being mistaken for a
    // result.
    Renderer::Init(Renderer::Mode::Null, kWidth, kHeight);
    EXPECT_TRUE(Renderer::CapturePixels().empty());
    EXPECT_FALSE(Renderer::CaptureToPNG(path + "2"));
}

TEST(RenderArt, SpritesComeFromSvgWithSizePivotAndInsets) {
    Sprite* button = Sprites::Load("button_blue");
    ASSERT_NE(button, nullptr);
    float s = Sprites::rasterScale();
    // The SVG is 300 units wide and is drawn at the raster scale, with one pixel allowed for
    // rounding. The world width stays 3 units whatever that scale is.
    EXPECT_NEAR(button->rect().width, 300 * s, 1);
    EXPECT_NEAR(button->bounds().x, 3.0f, 0.02f) << "world size follows the SVG size";
    Rect insets = Sprites::SliceInsets("button_blue");
    EXPECT_GT(insets.x, 0);
    // Insets are in SVG units and the sprite's border in raster pixels, so the same factor links
    // them.
    EXPECT_NEAR(button->border().x, insets.x * s, 0.01f);
    EXPECT_EQ(Sprites::Load("button_blue"), button) << "cached";
    Sprite* cat = Sprites::Load("cat_idle");  // viewBox -150 -340 300 360: drawn around its feet
    ASSERT_NE(cat, nullptr);
    EXPECT_NEAR(cat->pivot().x, 0.5f, 1e-4f);
    // The pivot is the SVG's origin. The view box runs from y = -340 to 20, so the origin is 20
    // units above the bottom of 360; across, it is 150 of 300, the middle.
    EXPECT_NEAR(cat->pivot().y, 20.0f / 360.0f, 1e-4f);
    LogCapture log;
    EXPECT_EQ(Sprites::Load("no_such_art"), nullptr);
    // A name that climbs out of the art folder, or an absolute path, gives null just as missing
    // art does.
    EXPECT_EQ(Sprites::Load("../Resources/secret"), nullptr);
    EXPECT_EQ(Sprites::Load("/etc/passwd"), nullptr);
}

TEST_F(RenderBehaviour, TextMeasuresWithTheRealFonts) {
    Text* t = GameObject::CreateUI("T")->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "one two three four five six";
    Vec2 line = t->Measure(0);
    // A width of 0 means no wrapping, so the first measure is one line. Over 150 pixels of text
    // held to 80 must break between words into more than two lines' height; the extra half pixel
    // allows for rounding.
    Vec2 wrapped = t->Measure(80);
    EXPECT_GT(line.x, 150);
    EXPECT_LE(wrapped.x, 80.5f);
    EXPECT_GT(wrapped.y, 2 * line.y);
    t->text = "고양이";
    Vec2 korean = t->Measure(0);
    EXPECT_GT(korean.x, 40) << "Korean glyphs come from the Korean-capable font";
}

}  // namespace

namespace {

// A picture red on its left half and blue on its right keeps that order along its own +x axis
// at every quarter turn on a world-space canvas.
TEST_F(RenderBehaviour, RotatedImagesKeepTheirOrientation) {
    // Read as little-endian bytes, the first value is FF 00 00 FF, opaque red, and the second 00
    // 00 FF FF, opaque blue.
    Texture* tex = Textures::FromPixels("halves", 2, 1, {0xff0000ffu, 0xffff0000u});  // bytes R,G,B,A
    Sprite* halves = Textures::SpriteFor(tex, 1);
    GameObject* board = GameObject::CreateUI("Board");
    Canvas* canvas = board->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    board->rectTransform()->SetSizeDelta({4, 4});
    GameObject* go = GameObject::CreateUI("Arrow", board->transform());
    go->rectTransform()->SetSizeDelta({4, 2});
    Image* img = go->AddComponent<Image>();
    img->sprite = halves;
    // 270 and -90 degrees are the same pose written two ways, and both must draw alike.
    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f}) {
        go->transform()->SetLocalRotation(angle);
        Renderer::Pixels px = Renderer::CapturePixels();
        float r = angle * kDeg2Rad;
        // Takes a point on the picture's own x axis, turned by the same angle, through the camera
        // to a pixel. The picture is 4 units long, so 1.5 either way falls well inside one colour;
        // at 90 degrees the +x sample is at (0, 1.5). Screen y counts up, hence the flip to a row.
        auto sample = [&](float along) {
            Vec3 s = cam->WorldToScreenPoint({along * std::cos(r), along * std::sin(r), 0});
            return px.At(static_cast<int>(s.x), px.height - 1 - static_cast<int>(s.y));
        };
        EXPECT_EQ(sample(1.5f), Color32(0, 0, 255)) << "the +x end at " << angle << " degrees";
        EXPECT_EQ(sample(-1.5f), Color32(255, 0, 0)) << "the -x end at " << angle << " degrees";
    }
}

}  // namespace
