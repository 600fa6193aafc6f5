// The popups as the player sees them, drawn headless over the real game scene: each dims what
// lies beneath and draws its cream panel in the middle. With QP_SCREENS_DIR set, the frames are
// also written there (docs/screens/popup_*.png come from this).
#include <cstdlib>
#include <filesystem>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "engine/render/Renderer.h"
#include "screens_fixture.h"

using engine::Renderer;

namespace {

int Brightness(const Renderer::Pixels& p, int x, int y) {
    const engine::Color32 c = p.At(x, y);
    return c.r + c.g + c.b;
}

class PopupScreens : public screens_test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(Renderer::Init(Renderer::Mode::Headless, 750, 1334));
    }
    void TearDown() override {
        Renderer::Shutdown();
        GameWorld::TearDown();
        engine::Application::SetScreenSize(750, 1334);
    }
    void Load() {
        LoadGame();
        GameScene::FinishLoading();
        world->Seconds(1);
    }
    static bool Open(const engine::Ref<QVAutoLoader>& holder) { return holder && holder->gameObject()->activeSelf(); }

    // Into a level as its cell goes there, over the list, with the map handed over at the swap.
    void EnterLevel(GameMode mode, int chapter, int level) {
        Press(scene.start.get());
        ASSERT_TRUE(Settled());
        TapChapter(GameMode::Normal, 0);
        ASSERT_TRUE(Settled());
        // Straight to the level of any mode and chapter, dressed in its chapter's theme.
        Static::s_gameMode = mode;
        Static::s_selectedChapter = chapter;
        Static::s_selectdLevel = level;
        hub()->SetTheme(chapter);
        const auto text =
            engine::Resources::LoadText(PopupResult::MapName(mode, chapter * 100 + level - 1));
        ASSERT_TRUE(text.has_value());
        const nlohmann::json map = nlohmann::json::parse(*text);
        switcher()->OnSwitch(2, [this, map] { scene.board->LoadGameMap(map); });
        ASSERT_TRUE(Settled());
        world->Seconds(1);
    }

    // The frame once the popup has settled (its glow off the eighth turns); written out when asked.
    Renderer::Pixels Shot(const std::string& name) {
        world->Seconds(1.1);
        Renderer::Pixels pixels = Renderer::CapturePixels();
        if (const char* dir = std::getenv("QP_SCREENS_DIR")) {
            std::filesystem::create_directories(dir);
            Renderer::SavePNG(pixels, (std::filesystem::path(dir) / (name + ".png")).string());
        }
        return pixels;
    }

    static void ExpectPopupDrawn(const Renderer::Pixels& before, const Renderer::Pixels& after) {
        ASSERT_FALSE(after.empty());
        // The dim darkens the edges of the screen; the panel lights up the middle.
        EXPECT_LT(Brightness(after, 20, 20), Brightness(before, 20, 20) * 3 / 4 + 1);
        EXPECT_LT(Brightness(after, 730, 1300), Brightness(before, 730, 1300) * 3 / 4 + 1);
        EXPECT_GT(Brightness(after, 130, 790), 650);
    }
};

TEST_F(PopupScreens, TheResultPopupOverTheClearedBoard) {
    Returning();
    Load();
    EnterLevel(GameMode::Normal, 1, 12);
    const Renderer::Pixels before = Renderer::CapturePixels();
    PlayToGoal();
    ASSERT_TRUE(world->RunUntil([&] { return Open(PopupController::Instance()->m_popupReult); }, 3));
    ExpectPopupDrawn(before, Shot("popup_result"));
}

TEST_F(PopupScreens, TheFailPopupOverATimedOutBoard) {
    Returning();
    Load();
    EnterLevel(GameMode::Time, 2, 34);
    const Renderer::Pixels before = Renderer::CapturePixels();
    // A few steps towards the goal, then the clock runs out.
    Key(engine::KeyCode::UpArrow);
    Key(engine::KeyCode::RightArrow);
    ASSERT_TRUE(world->RunUntil([&] { return Open(PopupController::Instance()->m_popupFail); }, 400));
    ExpectPopupDrawn(before, Shot("popup_fail"));
}

TEST_F(PopupScreens, TheDailyBonusOverTheTitle) {
    Returning();
    Load();
    const Renderer::Pixels before = Renderer::CapturePixels();
    PopupController::Instance()->ShowBonus(BonusType::DailyBonus, 5, nullptr);
    ExpectPopupDrawn(before, Shot("popup_daily_bonus"));
}

}  // namespace
