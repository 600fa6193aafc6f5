// What the menus must let the player see, drawn headless over the real game scene: the banner
// row's words on every mode's sky, locked houses that hide the scenery behind them, and tab labels
// clear of their icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "_Scripts/CanvasChapter.h"
#include "_Scripts/LevelCell.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "popup_menu_fixture.h"
#include "support/Taps.h"

namespace {

using engine::GameObject;
using engine::Renderer;
using menu_test::Named;

struct Rect {
    float left, bottom, right, top;
};
Rect RectOf(GameObject* go) {
    engine::Vec3 c[4];
    go->rectTransform()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The relative luminance of a colour and the contrast of two, as the accessibility guidelines
// define them (4.5 and up for text).
double Luminance(double r, double g, double b) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class MenuLook : public menu_test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        ASSERT_TRUE(Renderer::Init(Renderer::Mode::Headless, 750, 1334));
    }
    void TearDown() override {
        Renderer::Shutdown();
        MenuWorld::TearDown();
    }
    void Fresh() {
        TearDown();
        SetUp();
    }
    void Tap(GameObject* go) {
        testing_support::Tap(*world, go);
        world->Seconds(1.5);
    }
    // The chapter screen, by the title's play button.
    void Chapters() {
        LoadGame();
        GameScene::FinishLoading();
        world->Seconds(2);
        Tap(scene.start->gameObject());
        ASSERT_TRUE(Settled());
    }
    // The first chapter's level list of a mode, by its tab and its chapter button.
    void Levels(GameMode mode) {
        Chapters();
        if (mode != GameMode::Normal) Tap(scene.tabs[static_cast<size_t>(mode)]->gameObject());
        TapChapter(mode, 0);
        ASSERT_TRUE(Settled());
        world->Seconds(1);
    }
    engine::Color32 PixelAt(const Renderer::Pixels& p, float x, float y) const {
        // The screen's y runs up, the picture's rows down.
        return p.At(static_cast<int>(x), p.height - 1 - static_cast<int>(y));
    }
};

TEST_F(MenuLook, TheBannerRowsWordsReadOnEveryModesList) {
    for (GameMode mode : {GameMode::Normal, GameMode::DarkMode, GameMode::Time, GameMode::Christmas}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Levels(mode);
        // No ad fills in this world: the row shows its own words.
        engine::Text* words = nullptr;
        for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
            if (t->text == "Keep going!") words = t;
        ASSERT_NE(words, nullptr);
        const Renderer::Pixels frame = Renderer::CapturePixels();
        ASSERT_FALSE(frame.empty());
        // Just inside the ends of the words' box, where no letter reaches: what they stand on.
        const Rect box = RectOf(words->gameObject());
        const float y = (box.bottom + box.top) / 2;
        for (float x : {box.left + 8, box.right - 8}) {
            const engine::Color32 under = PixelAt(frame, x, y);
            const double ground = Luminance(under.r / 255.0, under.g / 255.0, under.b / 255.0);
            const double ink = Luminance(words->color.r, words->color.g, words->color.b);
            EXPECT_GE(Contrast(ink, ground), 4.5) << "at x " << x;
        }
        Fresh();
    }
}

TEST_F(MenuLook, LockedHousesHideTheScenery) {
    Levels(GameMode::Christmas);
    int locked = 0;
    for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>()) {
        if (!cell->m_imageLock->gameObject()->activeInHierarchy()) continue;
        ++locked;
        auto* house = cell->m_btnLevel->gameObject()->GetComponent<engine::Image>();
        EXPECT_FLOAT_EQ(house->color.a * house->tintColor.a, 1.0f) << "level " << cell->m_btnIndex;
    }
    EXPECT_GT(locked, 0);
}

TEST_F(MenuLook, TabLabelsClearTheirIconsInBothStates) {
    Chapters();
    for (int page = 0; page < 4; ++page) {
        if (page > 0) Tap(scene.tabs[static_cast<size_t>(page)]->gameObject());
        for (const char* state : {"Button", "Clicked"}) {
            for (const char* mode : {"TabNORMAL", "TabDARK", "TabTIME", "TabCHRISTMAS"}) {
                GameObject* face = Named(Named(scene.screens[1].get(), mode), state);
                ASSERT_NE(face, nullptr);
                if (!face->activeInHierarchy()) continue;
                auto* label = Named(face, "Text")->GetComponent<engine::Text>();
                const Rect icon = RectOf(Named(face, "Icon"));
                const Rect box = RectOf(label->gameObject());
                const float lettersLeft = (box.left + box.right) / 2 - label->preferredWidth() / 2;
                EXPECT_LE(icon.right, lettersLeft) << mode << " " << state << " on page " << page;
                EXPECT_LE(label->preferredWidth(), box.right - box.left) << mode << " " << state;
            }
        }
    }
}

}  // namespace
