// The accelerated back end (drawing onto a texture, read back) against the software frame over
// the scenes where they have parted before: translucent dims and shadows, sliced and tiled
// images, text, lines, textured wall lines and turned pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DiscreteLines.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShadowHoles.h"
#include "engine/ui/Text.h"
#include "support/FrameMatch.h"
#include "support/HeadlessWorld.h"
#include "render_support.h"

using namespace engine;

namespace {

// The frame size in pixels. The canvas scenes are laid out in these same units, and the pixel
// lookups further down are derived from them.
constexpr int kW = 240, kH = 320;

using render_test::MakeCamera;

Canvas* Overlay(int order) {
    Canvas* c = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
}

// Both anchors and the pivot sit at the parent's lower-left corner. The anchored position is then
// the rectangle's minimum and the size delta its full size, so a Rect reads as plain coordinates
// counted from that corner.
RectTransform* Place(Transform* parent, Rect r) {
    GameObject* go = GameObject::CreateUI("Element", parent);
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(r.min());
    rt->SetSizeDelta(r.size());
    return rt;
}

template <class T>
T* Element(Transform* parent, Rect r) {
    return Place(parent, r)->gameObject()->AddComponent<T>();
}

// A patterned world under the scenes' translucent layers: coloured squares and a sprite.
void Board() {
    MakeCamera(8, Color::FromRGB(0xBEEBFF));
    // Made once and used again by every later call, so the sprite has to outlive the world it was
    // first used in.
    static Sprite* white = Textures::SpriteFor(Textures::White(), 1);
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("Cell");
        // Four columns at x = -4.5, -1.5, 1.5 and 4.5, and three rows at y = -5, -1.5 and 2. The
        // cells are 2.6 wide on a spacing of 3, so the background shows between them.
        go->transform()->SetPosition({-4.5f + 3.0f * (i % 4), -5.0f + 3.5f * (i / 4), 0});
        go->transform()->SetLocalScale({2.6f, 2.6f, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = white;
        // Three colours over rows of four shift by one from row to row, so neighbouring cells
        // differ in both directions.
        sr->color = i % 3 == 0 ? Color::FromRGB(0xE0402A) : i % 3 == 1 ? Color::FromRGB(0x3B6E2E) : Color::FromRGB(0xF4F1E8);
    }
}

Text* Label(Transform* parent, Rect r, const std::string& s, int size, Color color) {
    Text* t = Element<Text>(parent, r);
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

void PopupDim() {
    Board();
    Canvas* c = Overlay(5);
    Element<Image>(c->transform(), {0, 0, kW, kH})->color = Color(0.1f, 0.05f, 0.0f, 0.55f);
    GameObject* popup = GameObject::CreateUI("Popup", c->transform());
    // Stretched over the whole canvas with no size of its own, so its children's rectangles are
    // still canvas coordinates.
    popup->rectTransform()->SetAnchors({0, 0}, {1, 1});
    popup->rectTransform()->SetSizeDelta({0, 0});
    // The group's alpha applies to the panel and the label, which lie over an already translucent
    // dim, so a wrong blend in either layer changes a large area.
    popup->AddComponent<CanvasGroup>()->alpha = 0.8f;
    Image* panel = Element<Image>(popup->transform(), {30, 90, 180, 140});
    panel->sprite = Sprites::Load("button_orange");
    panel->type = Image::Type::Sliced;
    Label(popup->transform(), {30, 140, 180, 40}, "Daily bonus", 20, Color::White());
}

void DarkShadow() {
    Board();
    Canvas* c = Overlay(1);
    Image* shadow = Element<Image>(c->transform(), {0, 0, kW, kH});
    shadow->color = Color(0.04f, 0.05f, 0.12f, 0.9f);
    auto* holes = shadow->gameObject()->AddComponent<ShadowHoles>();
    // The first hole runs past the left, right and top edges of the frame, the second lies wholly
    // inside the first, and the third stands alone. Together they cover clipping, overlap (which
    // must not darken or cut twice) and the plain case.
    for (Rect r : {Rect{-150, 100, 400, 400}, Rect{90, 110, 100, 100}, Rect{150, 10, 80, 80}})
        holes->holes.emplace_back(Place(c->transform(), r));
}

void SlicedAndTiled() {
    MakeCamera(5, Color::FromRGB(0xEAF8FF));
    Canvas* c = Overlay(0);
    Image* sliced = Element<Image>(c->transform(), {10, 200, 220, 100});
    sliced->sprite = Sprites::Load("button_green");
    sliced->type = Image::Type::Sliced;
    Image* tiled = Element<Image>(c->transform(), {10, 20, 220, 160});
    tiled->sprite = Sprites::Load("footprint");
    tiled->type = Image::Type::Tiled;
    tiled->color = Color(0.3f, 0.3f, 0.5f, 0.8f);
    // Lies over the tiled image, so translucent pixels are blended onto translucent pixels.
    Image* faded = Element<Image>(c->transform(), {60, 60, 120, 120});
    faded->sprite = Sprites::Load("button_blue");
    faded->color = Color(1, 1, 1, 0.5f);
}

void Texts() {
    MakeCamera(5, Color::FromRGB(0xF4F1E8));
    Canvas* c = Overlay(0);
    // The three labels cover a colour change inside a line, text outside ASCII and translucent
    // glyphs.
    Label(c->transform(), {10, 250, 220, 40}, "Level <color=#E0402A>12</color> clear!", 24, Color::FromRGB(0x2A3A55));
    Label(c->transform(), {10, 190, 220, 40}, "고양이를 집으로", 20, Color::FromRGB(0x3B6E2E));
    Label(c->transform(), {10, 120, 220, 40}, "x 1,250", 30, Color(0.1f, 0.4f, 0.7f, 0.6f));
}

void Lines() {
    MakeCamera(6, Color::FromRGB(0x203040));
    GameObject* go = GameObject::Create("Lines");
    auto* walls = go->AddComponent<DiscreteLines>();
    walls->width = 0.3f;
    // Points are read in pairs, each pair a separate segment: eight points make four lines, with
    // one colour each. The third line is translucent and crosses the others, so the blending at
    // the crossings is compared too.
    walls->SetPoints({{-5, -6}, {5, -6}, {-5, 0}, {5, 0}, {0, -6}, {0, 6}, {-5, -6}, {5, 6}});
    walls->SetColors({Color32(120, 200, 240), Color32(250, 150, 60), Color32(255, 255, 255, 140), Color32(255, 80, 200)});
    walls->Draw();
    GameObject* trailGo = GameObject::Create("Trail");
    auto* trail = trailGo->AddComponent<LineRenderer>();
    // Right-angled corners under a tiled texture, where the joints and the run of the texture
    // along the path must agree.
    trail->SetPositions({{-3, -4, 0}, {-3, 2, 0}, {1, 2, 0}, {1, -2, 0}});
    trail->SetWidth(1.0f);
    trail->texture = Sprites::Load("footprint")->texture();
    trail->textureMode = LineTextureMode::Tile;
    GameObject* hintGo = GameObject::Create("Hint");
    auto* hint = hintGo->AddComponent<LineRenderer>();
    hint->SetPositions({{-3, 4, 0}, {3, 4, 0}, {3, 0, 0}});
    hint->SetWidth(0.8f);
    // The colour changes along the line while the alpha stays at 0.7. Being translucent, the
    // rounded caps and corners would show patches wherever pieces were blended twice.
    hint->startColor = Color(0.3f, 0.7f, 0.96f, 0.7f);
    hint->endColor = Color(0.88f, 0.25f, 0.16f, 0.7f);
    hint->numCapVertices = 4;
    hint->numCornerVertices = 4;
}

// Textured wall lines along both axes, drawn either way round (the texture's rows differ, so a
// band turned the wrong way parts whole areas), and a tiled one.
void WallLines() {
    MakeCamera(6, Color::FromRGB(0xBEEBFF));
    GameObject* go = GameObject::Create("Walls");
    auto* walls = go->AddComponent<DiscreteLines>();
    walls->width = 0.6f;
    walls->texture = Sprites::Load("theme_0_line")->texture();
    // Five segments: rightwards, leftwards, upwards, downwards and a short one. The first four
    // form two opposite pairs, so a band that ignores its direction looks wrong in one of each
    // pair.
    walls->SetPoints({{-4, -5}, {4, -5}, {4, 5}, {-4, 5}, {-3, -4}, {-3, 4}, {3, 4}, {3, -4}, {-1, 2}, {1, 2}});
    walls->SetColors({Color32(255, 255, 255), Color32(255, 255, 255), Color32(255, 255, 255),
                      Color32(255, 255, 255, 160), Color32(255, 200, 120)});
    walls->Draw();
    GameObject* tiledGo = GameObject::Create("Tiled");
    auto* tiled = tiledGo->AddComponent<DiscreteLines>();
    tiled->width = 0.5f;
    tiled->texture = Sprites::Load("theme_0_line")->texture();
    tiled->textureMode = LineTextureMode::Tile;
    tiled->textureScale = 0.4f;
    tiled->SetPoints({{0, -4}, {0, 1}, {-2, -2}, {2, -2}});
    tiled->Draw();
}

// Turned pictures on a canvas: the popup's burst at an odd angle, a quarter turn, a picture turned
// past half a turn and faded, and turned text.
void TurnedImages() {
    Board();
    Canvas* c = Overlay(0);
    Image* burst = Element<Image>(c->transform(), {20, 100, 200, 200});
    burst->sprite = Sprites::Load("coin_burst");
    burst->color = Color(1, 0.93f, 0.6f, 0.9f);
    burst->rectTransform()->SetPivot({0.5f, 0.5f});
    // The pivot has just moved to the centre, so the position must become the centre too: 20 + 200
    // / 2 = 120 and 100 + 200 / 2 = 200. Without this the picture would be displaced by half its
    // size.
    burst->rectTransform()->SetAnchoredPosition({120, 200});
    burst->transform()->SetLocalRotation(23);
    Image* quarter = Element<Image>(c->transform(), {10, 10, 90, 60});
    quarter->sprite = Sprites::Load("button_orange");
    quarter->transform()->SetLocalRotation(90);
    // This picture still turns about its lower-left corner, which swings it sideways. Turned
    // counterclockwise from x = 100, the 90 by 60 picture covers x from 40 to 100 and y from 10 to
    // 100, inside the frame.
    quarter->rectTransform()->SetAnchoredPosition({100, 10});
    Image* faded = Element<Image>(c->transform(), {140, 20, 70, 70});
    faded->sprite = Sprites::Load("star");
    faded->color = Color(1, 1, 1, 0.6f);
    faded->transform()->SetLocalRotation(200);
    faded->rectTransform()->SetAnchoredPosition({210, 90});
    Label(c->transform(), {20, 250, 200, 40}, "Daily bonus", 24, Color::FromRGB(0x2A3A55))
        ->transform()->SetLocalRotation(-12);
}

// Builds a scene in a world of its own and returns its pixels, or an empty result if the renderer
// could not start; callers must check for that before reading pixels.
Renderer::Pixels Draw(Renderer::Mode mode, const std::function<void()>& build) {
    if (mode == Renderer::Mode::Offscreen) testing_support::KeepGraphicsDriversLoaded();
    testing_support::HeadlessWorld world;
    Renderer::Pixels px;
    if (!Renderer::Init(mode, kW, kH)) {
        // Records the failure without leaving the function, so the shutdown and the screen size
        // below are still handled.
        ADD_FAILURE() << "the " << (mode == Renderer::Mode::Offscreen ? "accelerated offscreen" : "software")
                      << " frame could not start";
    } else {
        build();
        // No frame is stepped between building and capturing, so the builder must leave the scene
        // complete.
        px = Renderer::CapturePixels();
    }
    // Called by hand while the world is still alive, since the world is destroyed only on return.
    Renderer::Shutdown();
    // Tests that run later in the same process then find a fixed screen size, not the one used for
    // this frame.
    Application::SetScreenSize(750, 1334);
    return px;
}

TEST(RenderBackends, AcceleratedFrameMatchesTheSoftwareFrame) {
    // Filtering differs (the accelerated path samples linearly), so edges may part a little;
    // a wrong blend or a lost draw parts whole areas.
    const struct {
        const char* name;
        // Each scene is built twice, once for each renderer, so a builder must give the same scene
        // every time it is called.
        void (*build)();
    } scenes[] = {{"popup dim", PopupDim}, {"dark shadow", DarkShadow}, {"sliced and tiled", SlicedAndTiled},
                  {"text", Texts}, {"lines", Lines}, {"wall lines", WallLines}, {"turned images", TurnedImages}};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        Renderer::Pixels soft = Draw(Renderer::Mode::Headless, scene.build);
        Renderer::Pixels accel = Draw(Renderer::Mode::Offscreen, scene.build);
        ASSERT_FALSE(soft.empty());
        ASSERT_FALSE(accel.empty());
        ASSERT_EQ(accel.width, soft.width);
        ASSERT_EQ(accel.height, soft.height);
        // 240 * 320 / 25 = 3072 pixels, or 4 % of the frame.
        const int limit = kW * kH / 25;
        // Compared both ways because one direction can miss a fault: if a thin line is absent from
        // one frame, all that frame's pixels may still find their background colour nearby in the
        // other, while the line's own pixels find no match.
        int bad = std::max(testing_support::Unmatched(soft, accel, 24), testing_support::Unmatched(accel, soft, 24));
        EXPECT_LE(bad, limit) << bad << " pixels have no colour within 24 of theirs nearby in the other frame";
        if (bad > limit || std::getenv("QP_KEEP_FRAMES")) {
            Renderer::SavePNG(soft, std::string("backends-") + scene.name + ".software.png");
            Renderer::SavePNG(accel, std::string("backends-") + scene.name + ".accelerated.png");
        }
    }
}

// A textured band keeps its texture's rows across it and its columns along it whichever way it
// runs: v = 0 on the side left of the way from its start to its end, u = 0 at its start.
TEST(RenderBackends, TexturedBandsKeepTheirOrientationOnBothPaths) {
    // Texels: top row red, green; bottom row blue, white (bytes R, G, B, A).
    const Color32 texel[2][2] = {{Color32(255, 0, 0), Color32(0, 255, 0)}, {Color32(0, 0, 255), Color32(255, 255, 255)}};
    // Every band is 6 units long and centred on the origin; the division by 6 below depends on
    // that length.
    const struct {
        const char* name;
        Vec2 a, b;
    } bands[] = {{"rightwards", {-3, 0}, {3, 0}}, {"leftwards", {3, 0}, {-3, 0}},
                 {"upwards", {0, -3}, {0, 3}},    {"downwards", {0, 3}, {0, -3}}};
    for (Renderer::Mode mode : {Renderer::Mode::Headless, Renderer::Mode::Offscreen})
        for (const auto& band : bands) {
            SCOPED_TRACE(std::string(band.name) + (mode == Renderer::Mode::Headless ? ", software" : ", accelerated"));
            Renderer::Pixels px = Draw(mode, [&] {
                MakeCamera(6, Color::FromRGB(0x203040));
                // The same four texels as above, top row first, with red in the lowest byte:
                // 0xff0000ff is red and 0xffff0000 is blue, both opaque.
                Texture* tex = Textures::FromPixels("quarters", 2, 2, {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xffffffffu});
                auto* line = GameObject::Create("Band")->AddComponent<DiscreteLines>();
                line->width = 2;
                line->texture = tex;
                line->SetPoints({band.a, band.b});
                line->Draw();
            });
            ASSERT_FALSE(px.empty());
            // Dividing by the length gives a unit direction, and turning that a quarter
            // counterclockwise gives the left side. For the rightwards band they are (1, 0) and
            // (0, 1).
            const Vec2 dir = (band.b - band.a) / 6.0f, left{-dir.y, dir.x};
            // A camera size of 6 shows 12 units of height, so one unit is 320 / 12, or about 26.7
            // pixels.
            const float ppu = kH / 12.0f;
            for (int along = 0; along < 2; ++along)
                for (int side = 0; side < 2; ++side) {
                    // The centre of one texel: the two columns are 3 units long each, with centres
                    // 1.5 and 4.5 from the start, and the two rows are 1 unit wide each, with
                    // centres 0.5 to either side.
                    Vec2 w = band.a + dir * (1.5f + 3.0f * along) + left * (side == 0 ? 0.5f : -0.5f);
                    // Pixel rows count downwards, so y is subtracted. For the rightwards band's
                    // start and left side, (-1.5, 0.5) falls on pixel (80, 146), which must be
                    // red.
                    Color32 got = px.At(static_cast<int>(kW / 2 + w.x * ppu), static_cast<int>(kH / 2 - w.y * ppu));
                    // The accelerated path filters linearly: a texel's centre comes within a few steps.
                    const Color32 want = texel[side][along];
                    EXPECT_TRUE(std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 && std::abs(got.b - want.b) <= 8)
                        << (along ? "end" : "start") << (side ? ", right side" : ", left side") << ": got " << int(got.r)
                        << "," << int(got.g) << "," << int(got.b);
                }
        }
}

}  // namespace
