// Frames drawn by redrawing only what changed against the same frames drawn whole, pixel for
// pixel, over a played session: a level loaded, walks by keys and swipes, the trail winding back,
// a hint, a popup over the board, a clear, the Dark mode's reveal, a theme change, a new screen
// size. Software frames must match exactly; the accelerated ones as the back-end test allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/render/Renderer.h"
#include "screens_fixture.h"
#include "support/FrameMatch.h"

namespace {

using engine::Renderer;

class CachedFrames : public screens_test::GameWorld, public ::testing::WithParamInterface<Renderer::Mode> {
protected:
    static constexpr int kW = 375, kH = 667;

    struct Tally {
        int compared = 0, unchanged = 0, partial = 0, whole = 0, split = 0, mismatched = 0;
    };
    Tally tally;
    std::string step = "start";
    std::vector<std::string> failures;
    int hook = -1;
    int frame = 0;

    void SetUp() override {
        GameWorld::SetUp();
        if (GetParam() == Renderer::Mode::Offscreen) testing_support::KeepGraphicsDriversLoaded();
        Start(kW, kH);
    }
    void TearDown() override {
        if (hook >= 0) engine::Player::RemoveHook(hook);
        Renderer::SetDrawEveryFrame(false);
        Renderer::SetFullFrames(false);
        Renderer::Shutdown();
        GameWorld::TearDown();
        engine::Application::SetScreenSize(750, 1334);
    }

    bool accelerated() const { return GetParam() == Renderer::Mode::Offscreen; }

    // Opens the frame at a size and compares, after the renderer's own drawing of each frame
    // (every third on the slower accelerated path), the frame it drew with the frame drawn whole.
    void Start(int w, int h) {
        if (hook >= 0) engine::Player::RemoveHook(hook);
        ASSERT_TRUE(Renderer::Init(GetParam(), w, h)) << "the frame could not start";
        Renderer::SetFullFrames(false);
        Renderer::SetDrawEveryFrame(true);
        hook = engine::Player::AddHook(engine::FramePhase::Render, [this] { Compare(); });
    }

    void Compare() {
        if (++frame % (accelerated() ? 3 : 1) != 0) return;
        const Renderer::Stats st = Renderer::stats();
        const Renderer::Pixels cached = Renderer::CapturePixels();
        Renderer::SetFullFrames(true);
        Renderer::RenderFrame();
        const Renderer::Pixels full = Renderer::CapturePixels();
        Renderer::SetFullFrames(false);
        ++tally.compared;
        if (st.redrawnPixels == 0) ++tally.unchanged;
        else if (st.redrawnRegions > 0) ++tally.partial;
        else ++tally.whole;
        if (st.split) ++tally.split;
        if (cached.width != full.width || cached.height != full.height || cached.empty()) {
            failures.push_back(step + ": no frame to compare");
            return;
        }
        int bad = 0;
        if (accelerated()) {
            bad = std::max(testing_support::Unmatched(cached, full, 24), testing_support::Unmatched(full, cached, 24));
            if (bad <= full.width * full.height / 25) bad = 0;
        } else {
            for (size_t i = 0; i < full.rgba.size(); ++i) bad += cached.rgba[i] != full.rgba[i];
        }
        if (bad == 0) return;
        if (++tally.mismatched <= 3) {
            const std::string name = "cached-" + std::to_string(frame);
            Renderer::SavePNG(cached, name + ".cached.png");
            Renderer::SavePNG(full, name + ".full.png");
            failures.push_back(step + " (frame " + std::to_string(frame) + "): " + std::to_string(bad) +
                               " pixels differ; saved as " + name + ".*.png");
        }
    }

    LevelCell* Cell(int level) {
        for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
            if (cell->m_btnLevel && cell->m_btnIndex == level && cell->gameObject()->activeInHierarchy()) return cell;
        return nullptr;
    }

    // From the chapter screen into level 1 of a chapter, by taps on its mode's tab, the chapter
    // and the level's cell.
    void EnterLevel(GameMode mode, int chapter) {
        TapObject(scene.tabs[static_cast<size_t>(mode)]->gameObject());
        world->Seconds(0.6);
        TapChapter(mode, chapter);
        ASSERT_TRUE(Settled());
        world->Frames(2);
        ASSERT_NE(Cell(1), nullptr);
        TapObject(Cell(1)->m_btnLevel->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 3);
        ASSERT_TRUE(Idle());
    }

    // Back from a level (or its result) to the chapter screen by the frame's back buttons.
    void BackToChapters() {
        if (PopupResult* r = Result()) {
            TapObject(r->m_btnBack->gameObject());
        } else {
            TapObject(scene.backToLevel->gameObject());
        }
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 2);
        TapObject(scene.backToChapter->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 1);
    }

    // Walks up to `n` moves of the way to the goal, stopping short of it, by arrow keys and every
    // other one by a swipe; returns the moves made.
    std::vector<engine::SwipeDirection> Walk(int n) {
        const auto path = Solve(TileType::End);
        std::vector<engine::SwipeDirection> made;
        for (int i = 0; i < n && i + 1 < static_cast<int>(path.size()); ++i) {
            if (i % 2 == 0) {
                Key(KeyFor(path[static_cast<size_t>(i)]));
            } else {
                engine::Vec2 from{kW / 2.0f, kH / 2.0f}, by{0, 0};
                switch (path[static_cast<size_t>(i)]) {
                    case engine::SwipeDirection::Left: by = {-90, 0}; break;
                    case engine::SwipeDirection::Right: by = {90, 0}; break;
                    case engine::SwipeDirection::Up: by = {0, 90}; break;
                    default: by = {0, -90}; break;
                }
                engine::Input::InjectPointer(engine::PointerPhase::Down, from);
                world->Frames(1);
                engine::Input::InjectPointer(engine::PointerPhase::Move, from + by * 0.5f);
                world->Frames(1);
                engine::Input::InjectPointer(engine::PointerPhase::Move, from + by);
                world->Frames(1);
                engine::Input::InjectPointer(engine::PointerPhase::Up, from + by);
                world->Frames(1);
            }
            EXPECT_TRUE(Idle());
            made.push_back(path[static_cast<size_t>(i)]);
        }
        return made;
    }

    static engine::SwipeDirection Opposite(engine::SwipeDirection d) {
        using engine::SwipeDirection;
        switch (d) {
            case SwipeDirection::Left: return SwipeDirection::Right;
            case SwipeDirection::Right: return SwipeDirection::Left;
            case SwipeDirection::Up: return SwipeDirection::Down;
            default: return SwipeDirection::Up;
        }
    }
};

TEST_P(CachedFrames, APlayedSessionLooksTheSameAsWholeFrames) {
    Returning();
    step = "title";
    LoadGame();
    GameScene::FinishLoading();
    world->Seconds(1);
    TapObject(scene.start->gameObject());
    ASSERT_TRUE(Settled());

    step = "level load";
    EnterLevel(GameMode::Normal, 0);
    world->Seconds(0.5);  // the cat's idle loop alone

    step = "walks";
    const auto made = Walk(4);
    ASSERT_FALSE(made.empty());
    step = "the trail winding back";
    Key(KeyFor(Opposite(made.back())));
    ASSERT_TRUE(Idle());
    Key(KeyFor(made.back()));
    ASSERT_TRUE(Idle());

    step = "popup over the board";
    TapObject(scene.settings->gameObject());
    world->Seconds(1);
    Key(engine::KeyCode::Escape);
    world->Seconds(1);

    step = "hint";
    Static::s_hintCount = 3;  // fish to pay for it: the hint draws the way and walks the cat along it
    TapObject(scene.hint->gameObject());
    world->Seconds(2.5);
    ASSERT_EQ(Static::s_hintCount, 2) << "the hint was not taken";

    step = "clear";
    if (!Result()) PlayToGoal();  // on a small board the hint's walk may already have cleared it
    ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
    world->Seconds(1);

    step = "Dark reveal";
    BackToChapters();
    EnterLevel(GameMode::DarkMode, 0);
    Walk(3);
    world->Seconds(1);

    step = "theme change";
    BackToChapters();
    EnterLevel(GameMode::Normal, 1);
    Walk(2);

    step = "new screen size";
    Start(300, 534);
    world->Seconds(0.5);
    Walk(2);
    TapObject(scene.settings->gameObject());
    world->Seconds(1);
    Key(engine::KeyCode::Escape);
    world->Seconds(1);

    for (const std::string& f : failures) ADD_FAILURE() << f;
    EXPECT_EQ(tally.mismatched, 0);
    // The run must have taken each path: frames left alone, redrawn in parts and redrawn whole.
    EXPECT_GT(tally.partial, tally.compared / 10) << tally.compared << " frames compared";
    EXPECT_GT(tally.unchanged, 0);
    EXPECT_GT(tally.whole, 0);
    EXPECT_GT(tally.split, 0) << "no frame was drawn over a kept lower layer";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, CachedFrames, ::testing::Values(Renderer::Mode::Headless, Renderer::Mode::Offscreen),
                         [](const ::testing::TestParamInfo<Renderer::Mode>& p) {
                             return p.param == Renderer::Mode::Headless ? "Software" : "Accelerated";
                         });

}  // namespace
