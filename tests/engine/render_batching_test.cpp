// Draw commands joining across items: a screen of labelled buttons side by side becomes a few
// commands, and the frame is the same, pixel for pixel, as when every change of picture starts
// a command.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "render_support.h"

using namespace engine;

namespace {

class RenderBatching : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        render_test::MakeCamera(5, Color::FromRGB(0xEAF8FF));
        canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        DrawList::SetJoinAcross(true);
        RenderTest::TearDown();
    }
    template <class T>
    T* At(Transform* parent, Rect r) {
        GameObject* go = GameObject::CreateUI("Element", parent);
        RectTransform* rt = go->rectTransform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.min());
        rt->SetSizeDelta(r.size());
        return go->AddComponent<T>();
    }
    // A sliced button with a label on it.
    void Button(Rect r, const std::string& art, const std::string& label) {
        Image* img = At<Image>(canvas->transform(), r);
        img->sprite = Sprites::Load(art);
        img->type = Image::Type::Sliced;
        Text* t = At<Text>(img->transform(), {0, 0, r.width, r.height});
        t->text = label;
        t->fontSize = 14;
        t->alignment = TextAnchor::MiddleCenter;
    }
    // The frame and its command count, with joining on or off.
    size_t Frame(bool join, Renderer::Pixels& px) {
        DrawList::SetJoinAcross(join);
        px = Renderer::CapturePixels();
        return Renderer::stats().commands;
    }
    Canvas* canvas = nullptr;
};

TEST_F(RenderBatching, ItemsSideBySideJoinAndDrawTheSame) {
    // A grid of level buttons (picture, label, picture, label...), two pictures alternating.
    for (int i = 0; i < 20; ++i)
        Button({10.0f + 56 * (i % 4), 40.0f + 44 * (i / 4), 50, 36}, i % 2 ? "button_blue" : "button_green",
               std::to_string(i + 1));
    // A label that runs over the next button's picture: that picture may not move in front of it.
    Text* wide = At<Text>(canvas->transform(), {10, 270, 110, 36});
    wide->text = "Wide label over";
    wide->fontSize = 16;
    wide->color = Color::FromRGB(0x2A3A55);
    Button({66, 270, 50, 36}, "button_green", "B");

    Renderer::Pixels apart, joined;
    const size_t separate = Frame(false, apart);
    const size_t together = Frame(true, joined);
    EXPECT_GE(separate, 40u) << "each picture and label its own command";
    EXPECT_LE(together, 8u) << "two pictures and the glyphs, plus what the overlap keeps apart";
    ASSERT_EQ(apart.rgba.size(), joined.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < apart.rgba.size(); ++i) differ += apart.rgba[i] != joined.rgba[i];
    EXPECT_EQ(differ, 0u) << "joined commands draw exactly the same frame";

}

// A frame may be cut into a kept lower layer and an upper one only where no later draw went
// into an earlier command: a picture that joined a command below the cut would be kept, not
// redrawn, when it changes.
TEST(DrawListJoin, AnItemIsNoCutWhenALaterOneJoinedBelowIt) {
    Texture a("a", 1, 1, {0xffffffffu}), b("b", 1, 1, {0xffffffffu});
    DrawList list;
    list.Reset(100, 100);
    int ids[3];
    auto quad = [](float x) { return DrawQuad{x, 10, x + 10, 20, 0, 0, 1, 1, Color32(255, 255, 255)}; };
    list.BeginItem(&ids[0]);
    list.AddQuad(&a, quad(0));
    list.BeginItem(&ids[1]);
    list.AddQuad(&b, quad(20));
    list.BeginItem(&ids[2]);
    list.AddQuad(&a, quad(40));  // joins the first command: nothing between touches it
    list.Finish();
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].count, 2u);
    const auto& items = list.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[1].ownCommand) << "the third item's picture sits below it";
    EXPECT_EQ(items[2].command, 0u);
    EXPECT_EQ(list.quads()[1].x0, 40) << "the joined quad drawn in its command's run";
}

}  // namespace
