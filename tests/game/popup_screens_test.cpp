// The popups as the player sees them, drawn headless over the board or the title: each dims
// what lies beneath and draws its cream panel in the middle. With QP_SCREENS_DIR set, the
// frames are also written there (docs/screens/popup_*.png come from this).
#include <cstdlib>
#include <filesystem>

#include "_Scripts/_Popup/PopupBonus.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/_Utils/Switch.h"
#include "board_fixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "scenes/PopupScene.h"

using namespace board_test;
using engine::Renderer;
using nlohmann::json;

namespace {

int Brightness(const Renderer::Pixels& p, int x, int y) {
    const engine::Color32 c = p.At(x, y);
    return c.r + c.g + c.b;
}

class PopupScreens : public BoardWorld {
protected:
    PopupSceneObjects popupScene;

    void SetUp() override {
        BoardWorld::SetUp();
        // Claimed for today: the hub's first frame opens no bonus over the board.
        Static::s_dailyBonusTime = std::to_string(Static::NowTime() + 3600);
        ASSERT_TRUE(Renderer::Init(Renderer::Mode::Headless, 750, 1334));
        engine::Sprites::RefreshForScreen();
    }
    void TearDown() override {
        Renderer::Shutdown();
        BoardWorld::TearDown();
        engine::Application::SetScreenSize(750, 1334);
    }

    void BuildGame(int screen) {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        scene = BoardScene::Build();
        board = scene.board.get();
        play = scene.play.get();
        board->m_maxBoardSize = 8;
        board->m_switcher = board->gameObject()->AddComponent<Switch>();
        engine::GameObject* hubGo = engine::GameObject::Create("Hub");
        hub = hubGo->AddComponent<ObjectController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* s = engine::GameObject::Create("Canvas" + std::to_string(i), hubGo->transform());
            s->SetActive(i == screen);
            hub->m_canvas.push_back(s);
        }
        popupScene = BuildPopups();
        popups = popupScene.popups.get();
        world->Frames(1);
    }

    // The title's sky and emblem, standing for the title screen behind a bonus.
    void TitleBackdrop() {
        engine::GameObject* go = engine::GameObject::CreateUI("Title");
        go->AddComponent<engine::Canvas>()->sortingOrder = 0;
        go->AddComponent<engine::CanvasScaler>();
        auto image = [&](const char* name, const char* art, engine::Vec2 size, engine::Vec2 at) {
            engine::GameObject* g = engine::GameObject::CreateUI(name, go->transform());
            g->rectTransform()->SetSizeDelta(size);
            g->rectTransform()->SetAnchoredPosition(at);
            g->AddComponent<engine::Image>()->SetSprite(engine::Sprites::Load(art));
        };
        image("Sky", "bg_title", {750, 1334}, {0, 0});
        image("Emblem", "title_emblem", {600, 380}, {0, 330});
    }

    // A perfect maze of n columns, carved depth-first from a seed, start and goal far apart.
    static json PerfectMaze(int columns, uint32_t seed) {
        const int rows = static_cast<int>(std::lround(columns * 1.2f));
        std::vector<std::array<int, 5>> cells(static_cast<size_t>(columns * rows), {0, 1, 1, 1, 1});
        std::vector<bool> seen(cells.size(), false);
        engine::RandomSource rnd(seed);
        const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, 1, -1}, opposite[4] = {1, 0, 3, 2};
        std::vector<int> stack{0};
        seen[0] = true;
        while (!stack.empty()) {
            const int cur = stack.back(), c = cur % columns, r = cur / columns;
            int options[4], n = 0;
            for (int d = 0; d < 4; ++d) {
                const int nc = c + dc[d], nr = r + dr[d];
                if (nc >= 0 && nc < columns && nr >= 0 && nr < rows && !seen[static_cast<size_t>(nr * columns + nc)])
                    options[n++] = d;
            }
            if (n == 0) {
                stack.pop_back();
                continue;
            }
            const int d = options[rnd.Range(0, n)];
            const int next = (r + dr[d]) * columns + c + dc[d];
            cells[static_cast<size_t>(cur)][static_cast<size_t>(d + 1)] = 0;
            cells[static_cast<size_t>(next)][static_cast<size_t>(opposite[d] + 1)] = 0;
            seen[static_cast<size_t>(next)] = true;
            stack.push_back(next);
        }
        cells.front()[0] = 1;
        cells.back()[0] = 2;
        json data = json::array();
        for (int r = 0; r < rows; ++r) {
            json row = json::array();
            for (int c = 0; c < columns; ++c) {
                const auto& cell = cells[static_cast<size_t>(r * columns + c)];
                row.push_back({cell[0], cell[1], cell[2], cell[3], cell[4]});
            }
            data.push_back(row);
        }
        return {{"bSize", columns}, {"mapData", data}};
    }

    // Plays the level to its end on hints, as a player short of ideas would.
    void ClearOnHints() {
        Static::s_hintCount = 50;
        for (int i = 0; i < 50 && !ResultShown(); ++i) {
            world->RunUntil([&] { return !play->m_isMoving; }, 10);
            board->ShowHint();
            world->Seconds(0.2);
        }
        ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 20));
    }

    // The frame after the popup has settled; written out when asked.
    Renderer::Pixels Shot(const std::string& name) {
        world->Seconds(1.0);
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
        EXPECT_LT(Brightness(after, 20, 20), Brightness(before, 20, 20) * 3 / 4);
        EXPECT_LT(Brightness(after, 730, 1300), Brightness(before, 730, 1300) * 3 / 4 + 1);
        EXPECT_GT(Brightness(after, 130, 790), 650);
    }
};

TEST_F(PopupScreens, TheResultPopupOverTheClearedBoard) {
    BuildGame(3);
    Static::s_selectdLevel = 12;
    board->LoadGameMap(PerfectMaze(8, 11));
    world->Seconds(1);
    const Renderer::Pixels before = Renderer::CapturePixels();
    ClearOnHints();
    ExpectPopupDrawn(before, Shot("popup_result"));
}

TEST_F(PopupScreens, TheFailPopupOverATimedOutBoard) {
    Static::s_gameMode = GameMode::Time;
    Static::s_selectedChapter = 2;
    Static::s_selectdLevel = 34;
    BuildGame(3);
    board->LoadGameMap(PerfectMaze(8, 5));
    world->Seconds(1);
    const Renderer::Pixels before = Renderer::CapturePixels();
    ASSERT_TRUE(world->RunUntil([&] { return FailShown(); }, 30));
    ExpectPopupDrawn(before, Shot("popup_fail"));
}

TEST_F(PopupScreens, TheDailyBonusOverTheTitle) {
    BuildGame(0);
    board->gameObject()->SetActive(false);
    play->gameObject()->SetActive(false);
    TitleBackdrop();
    world->Frames(1);
    const Renderer::Pixels before = Renderer::CapturePixels();
    popups->ShowBonus(BonusType::DailyBonus, 5, nullptr);
    ExpectPopupDrawn(before, Shot("popup_daily_bonus"));
}

}  // namespace
