// Headless frames compared with reference pictures: text, a sliced image, discrete lines with
// per-segment colours, and a line with a tiled texture.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DiscreteLines.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "render_support.h"

using namespace engine;

namespace {

using render_test::MakeCamera;

// Draws on the 240 x 320 frame that RenderTest sets up, so x = 120 is the middle of a canvas
// without a scaler. A test builds its whole scene first and captures once at the end. The name
// given to MatchesReference picks the picture file, so two tests sharing a name would be held
// against the same picture.
class RenderPictures : public render_test::RenderTest {
protected:
    Canvas* MakeCanvas() {
        GameObject* go = GameObject::CreateUI("Canvas");
        return go->AddComponent<Canvas>();
    }
    // Both anchors sit on the same corner of the parent, so positions count from that corner and
    // the size delta is the element's whole size, whatever the parent measures.
    template <class T>
    T* Element(Canvas* parent, Vec2 center, Vec2 size) {
        GameObject* go = GameObject::CreateUI("Element", parent->transform());
        RectTransform* rt = go->rectTransform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(center);
        rt->SetSizeDelta(size);
        return go->AddComponent<T>();
    }
};

TEST_F(RenderPictures, TextInLatinAndKoreanWithAColourRun) {
    MakeCamera(5, Color::FromRGB(0xF4F1E8));
    Canvas* canvas = MakeCanvas();
    Text* title = Element<Text>(canvas, {120, 290}, {220, 40});
    // The tag covers only "12": the words on either side must keep title->color, which is set
    // separately below.
    title->text = "Level <color=#E0402A>12</color> clear!";
    title->fontSize = 24;
    title->fontStyle = FontStyle::Bold;
    title->color = Color::FromRGB(0x2A3A55);
    title->alignment = TextAnchor::MiddleCenter;
    Text* korean = Element<Text>(canvas, {120, 240}, {220, 40});
    korean->text = "고양이를 집으로 보내요";
    korean->fontSize = 20;
    korean->color = Color::FromRGB(0x3B6E2E);
    korean->alignment = TextAnchor::MiddleCenter;
    Text* wrapped = Element<Text>(canvas, {120, 140}, {200, 120});
    // Mixes two scripts and one word at size 20 among text at size 16 in a box 200 wide, so a
    // change to wrapping or line height shows up here.
    wrapped->text = "Swipe the cat to its little house. <size=20>Fish</size> buy hints; 힌트는 물고기로!";
    wrapped->fontSize = 16;
    wrapped->color = Color::FromRGB(0x333333);
    wrapped->alignment = TextAnchor::UpperLeft;
    Text* right = Element<Text>(canvas, {120, 40}, {200, 30});
    right->text = "x 1,250";
    right->fontSize = 18;
    right->color = Color::FromRGB(0x1F6FB2);
    right->alignment = TextAnchor::LowerRight;
    EXPECT_TRUE(render_test::MatchesReference(Renderer::CapturePixels(), "text"));
}

TEST_F(RenderPictures, SlicedButtonKeepsItsCorners) {
    MakeCamera(5, Color::FromRGB(0xEAF8FF));
    // Laid out in reference units (750 wide) through the scaler, as the game's screens are.
    Canvas* canvas = MakeCanvas();
    // With 750 units across 240 pixels a unit is 0.32 pixels: the 690 x 220 button below covers
    // about 221 x 70 pixels, and its centre at x = 375 lands on pixel 120.
    canvas->gameObject()->AddComponent<CanvasScaler>();
    Sprite* button = Sprites::Load("button_green");
    // Stops here when the sprite is missing, so that reads as a load failure and not as a picture
    // mismatch.
    ASSERT_NE(button, nullptr);
    Image* wide = Element<Image>(canvas, {375, 780}, {690, 220});
    wide->sprite = button;
    wide->type = Image::Type::Sliced;
    Image* tall = Element<Image>(canvas, {190, 380}, {310, 500});
    tall->sprite = button;
    tall->type = Image::Type::Sliced;
    // Same size and sprite as `tall` but with the type left at its default, so both ways of
    // stretching stand side by side in one picture. The 0.6 alpha adds blending with the
    // background.
    Image* simple = Element<Image>(canvas, {560, 380}, {310, 500});
    simple->sprite = button;
    simple->color = Color(1, 1, 1, 0.6f);
    EXPECT_TRUE(render_test::MatchesReference(Renderer::CapturePixels(), "sliced"));
}

TEST_F(RenderPictures, DiscreteLinesWithSegmentColours) {
    MakeCamera(8, Color::FromRGB(0x203040));
    GameObject* go = GameObject::Create("Lines");
    auto* lines = go->AddComponent<DiscreteLines>();
    lines->width = 0.4f;
    std::vector<Vec2> pts;
    std::vector<Color32> colors;
    // A 5 x 6 grid's walls, coloured by row; and two diagonals.
    for (int r = 0; r <= 6; ++r) {
        // Two points make one segment and take one colour, so every pair pushed needs exactly one
        // push to `colors`. Here 7 rows, 6 columns and 2 diagonals give 30 points and 15 colours.
        pts.push_back({-5.0f, r * 2.0f - 6}), pts.push_back({5.0f, r * 2.0f - 6});
        // The last row, r = 6, gives 60 + 180 = 240 and 240 - 180 = 60, so neither cast wraps;
        // more rows or a bigger step could.
        colors.push_back(Color32(static_cast<uint8_t>(60 + r * 30), 200, static_cast<uint8_t>(240 - r * 30)));
    }
    for (int c = 0; c <= 5; ++c) {
        pts.push_back({c * 2.0f - 5, -6.0f}), pts.push_back({c * 2.0f - 5, 6.0f});
        colors.push_back(Color32(250, static_cast<uint8_t>(120 + c * 25), 60));
    }
    // The diagonals cross each other and the walls, and this one has an alpha of 160, so the
    // picture also depends on blending and on the order of segments.
    pts.push_back({-5, -6}), pts.push_back({5, 6});
    colors.push_back(Color32(255, 255, 255, 160));
    pts.push_back({-5, 6}), pts.push_back({5, -6});
    colors.push_back(Color32(255, 80, 200));
    lines->SetPoints(pts);
    lines->SetColors(colors);
    lines->Draw();
    EXPECT_TRUE(render_test::MatchesReference(Renderer::CapturePixels(), "discrete_lines"));
}

TEST_F(RenderPictures, TrailWithATiledFootprint) {
    MakeCamera(6, Color::FromRGB(0xF8FAFB));
    Sprite* foot = Sprites::Load("footprint");
    // foot is dereferenced for its texture below, so a failed load has to end the test here.
    ASSERT_NE(foot, nullptr);
    GameObject* go = GameObject::Create("Trail");
    auto* line = go->AddComponent<LineRenderer>();
    // Depth switches between 0 and 5 while the path turns at right angles in x and y, so the
    // picture also fixes how depth affects the corners and the tiling.
    line->SetPositions({{-3, -4, 0}, {-3, 2, 5}, {1, 2, 0}, {1, -2, 5}, {3, -2, 0}});
    line->SetWidth(1.0f);
    line->texture = foot->texture();
    line->textureMode = LineTextureMode::Tile;
    line->textureScale = 0.5f;
    GameObject* go2 = GameObject::Create("Hint");
    auto* hint = go2->AddComponent<LineRenderer>();
    // No texture here: one corner at (3, 4) and two ends show the extra cap and corner vertices,
    // and the colour runs from startColor to endColor along the path.
    hint->SetPositions({{-3, 4, 0}, {3, 4, 0}, {3, 0, 0}});
    hint->SetWidth(0.3f);
    hint->startColor = Color::FromRGB(0x4FB0F5);
    hint->endColor = Color::FromRGB(0xE0402A);
    hint->numCapVertices = 4;
    hint->numCornerVertices = 4;
    EXPECT_TRUE(render_test::MatchesReference(Renderer::CapturePixels(), "trail"));
}

}  // namespace
