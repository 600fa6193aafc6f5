// What the player sees of the board: every row of every level width inside the frame and clear of
// the screen's bands, and wall lines that stand out from the floor on every chapter theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "_Scripts/ThemeSetting.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "screens_fixture.h"
#include "support/Taps.h"

namespace {

using nlohmann::json;

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o, float slack) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
};

// A closed-cell map of n columns, the cat bottom left and the goal top right.
json Board(int n, int rows) {
    json data = json::array();
    for (int r = 0; r < rows; ++r) {
        json row = json::array();
        for (int c = 0; c < n; ++c) row.push_back({r == 0 && c == 0 ? 1 : (r == rows - 1 && c == n - 1 ? 2 : 0), 1, 1, 1, 1});
        data.push_back(row);
    }
    return {{"bSize", n}, {"mapData", data}};
}

class BoardView : public screens_test::GameWorld {
protected:
    // The game screen with Normal 1-1 open, reached by taps.
    void OpenALevel() {
        Returning();
        LoadGame();
        world->Seconds(3);
        TapObject(scene.start->gameObject());
        ASSERT_TRUE(Settled());
        TapChapter(GameMode::Normal, 0);
        ASSERT_TRUE(Settled());
        world->Frames(2);
        LevelCell* first = nullptr;
        for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
            if (cell->m_btnIndex == 1) first = cell;
        ASSERT_NE(first, nullptr);
        TapObject(first->m_btnLevel->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 3);
    }
    // A rectangle in screen pixels of a UI object.
    static Box OnScreen(engine::GameObject* go) {
        engine::Vec3 c[4];
        go->rectTransform()->GetWorldCorners(c);
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    }
    // The board's cells as the camera shows them.
    Box Cells() const {
        TileManager* tm = scene.board.get();
        const float w = static_cast<float>(tm->m_boardSize), h = static_cast<float>(tm->Rows(tm->m_boardSize));
        const engine::Vec3 o = tm->m_tileParent->position();
        engine::Camera* cam = tm->m_camera.get();
        const engine::Vec3 a = cam->WorldToScreenPoint({o.x - w, o.y - h, 0});
        const engine::Vec3 b = cam->WorldToScreenPoint({o.x + w, o.y + h, 0});
        return {a.x, a.y, b.x, b.y};
    }
};

// Every built-in width from 5 to 50 columns: the cells lie inside the screen, and nothing drawn
// over the board (bands, hills, fences, buttons, counters) covers any of them; only the frame's
// own bars straddle the outer edge.
TEST_F(BoardView, EveryRowOfEveryWidthIsInSight) {
    OpenALevel();
    TileManager* tm = scene.board.get();
    engine::GameObject* frame = engine::FindGameObject("BoardFrame");
    ASSERT_NE(frame, nullptr);
    const float W = static_cast<float>(engine::Application::screenWidth());
    const float H = static_cast<float>(engine::Application::screenHeight());
    for (int n = 5; n <= 50; ++n) {
        SCOPED_TRACE(n);
        tm->LoadGameMap(Board(n, tm->Rows(n)));
        world->Frames(2);
        const Box cells = Cells();
        EXPECT_GE(cells.x0, 0);
        EXPECT_LE(cells.x1, W);
        EXPECT_GE(cells.y0, 0);
        EXPECT_LE(cells.y1, H);
        for (engine::Image* img : engine::FindObjectsOfType<engine::Image>()) {
            engine::GameObject* go = img->gameObject();
            if (!go->activeInHierarchy() || !img->enabled() || img->color.a <= 0.01f) continue;
            engine::Canvas* canvas = img->GetComponentInParent<engine::Canvas>();
            if (!canvas || !canvas->rootCanvas()->isScreenSpace()) continue;  // the board itself
            bool ofFrame = false;
            for (engine::Transform* t = go->transform(); t && !ofFrame; t = t->parent()) ofFrame = t == frame->transform();
            if (ofFrame) continue;
            EXPECT_FALSE(OnScreen(go).Overlaps(cells, 0.5f)) << go->name() << " covers part of the board";
        }
    }
}

// The wall line's average colour against the floor's, as the WCAG contrast ratio of their
// luminances; 3:1 is the least that graphics meant to be read are given.
float Luminance(const engine::Sprite& s) {
    const engine::Texture* t = s.texture();
    const engine::Rect r = s.rect();
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const uint32_t p = t->pixels()[static_cast<size_t>(y) * static_cast<size_t>(t->width()) + static_cast<size_t>(x)];
            const double a = ((p >> 24) & 0xFF) / 255.0;
            for (int c = 0; c < 3; ++c) sum[c] += a * ((p >> (8 * c)) & 0xFF) / 255.0;
            weight += a;
        }
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double k[3] = {0.2126, 0.7152, 0.0722};
    double l = 0;
    for (int c = 0; c < 3; ++c) l += k[c] * linear(weight > 0 ? sum[c] / weight : 0);
    return static_cast<float>(l);
}

TEST(BoardThemes, WallLinesStandOutFromTheFloorOnEveryTheme) {
    testing_support::HeadlessWorld world;
    engine::Sprite* floor = engine::Sprites::Load("tile_floor");
    ASSERT_NE(floor, nullptr);
    const float lf = Luminance(*floor);
    const std::vector<ThemeSetting> themes = GameScene::LoadThemes();
    ASSERT_EQ(themes.size(), 6u);
    for (size_t i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Texture* line = themes[i].m_lineTexture.get();
        ASSERT_NE(line, nullptr);
        const engine::Sprite whole("line", line, {0, 0, static_cast<float>(line->width()), static_cast<float>(line->height())});
        const float ll = Luminance(whole);
        const float ratio = (std::max(ll, lf) + 0.05f) / (std::min(ll, lf) + 0.05f);
        EXPECT_GE(ratio, 3.0f) << "line luminance " << ll << " on floor " << lf;
    }
}

}  // namespace
