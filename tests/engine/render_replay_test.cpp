// Drawing kept from an earlier frame: a recorded run of draws added again makes the same commands,
// quads and items as drawing it afresh, whatever was drawn before it; a board's many cells drawn
// from their recordings look the same as drawn afresh after any change a game makes to them,
// field writes included, and only the runs that changed are drawn again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "render_support.h"

using namespace engine;

namespace {

int g_ids[8];

DrawQuad Quad(float x, float y, uint8_t shade = 255) {
    return {x, y, x + 10, y + 10, 0, 0, 1, 1, Color32(shade, 255, 255)};
}

// What comes before the run: nothing, an open command of its first texture, one of another
// texture over an earlier command the run's quads may join (all, or only the first), one under
// the run's first quad.
using Draws = std::function<void(DrawList&, Texture*, Texture*)>;

void DrawRun(DrawList& list, Texture* a, Texture* b) {
    list.BeginItem(&g_ids[1]);
    list.SetClip({0, 0, 150, 150});
    list.AddQuad(a, Quad(10, 60));
    list.AddQuad(a, Quad(30, 60));
    list.AddQuad(a, Quad(50, 60));
    list.BeginItem(&g_ids[2]);
    list.AddQuad(b, Quad(10, 80));
    DrawList::MeshSpan mesh = list.AddMesh(nullptr, 3, 3);
    mesh.vertices[0] = {70, 80, Color32(255, 0, 0), 0, 0};
    mesh.vertices[1] = {90, 80, Color32(255, 0, 0), 0, 0};
    mesh.vertices[2] = {80, 95, Color32(255, 0, 0), 0, 0};
    for (uint32_t i = 0; i < 3; ++i) mesh.indices[i] = mesh.base + i;
    list.BeginItem(&g_ids[3]);
    const DrawVertex corners[4] = {{100, 100, Color32(0, 0, 255), 0, 0},
                                   {120, 105, Color32(0, 0, 255), 1, 0},
                                   {115, 125, Color32(0, 0, 255), 1, 1},
                                   {95, 120, Color32(0, 0, 255), 0, 1}};
    list.AddTurned(a, corners);
    list.BeginItem(&g_ids[4]);  // draws nothing
}

// `digests`: the items' digests too. A replayed item keeps the digest it was recorded with, which
// stands for what it draws; after another beginning its quads may be batched apart differently,
// which a fresh digest would count.
void Same(const DrawList& fresh, const DrawList& again, const std::string& what, bool digests) {
    SCOPED_TRACE(what);
    ASSERT_EQ(fresh.commands().size(), again.commands().size());
    for (size_t i = 0; i < fresh.commands().size(); ++i) {
        const DrawCommand &f = fresh.commands()[i], &r = again.commands()[i];
        EXPECT_EQ(f.kind, r.kind) << i;
        EXPECT_EQ(f.texture, r.texture) << i;
        EXPECT_EQ(f.clip, r.clip) << i;
        EXPECT_EQ(f.first, r.first) << i;
        EXPECT_EQ(f.count, r.count) << i;
        EXPECT_EQ(f.indexCount, r.indexCount) << i;
        // A replayed item adds all of its bounds to each command it drew into.
        EXPECT_EQ(f.bounds.Union(r.bounds), r.bounds) << i;
    }
    ASSERT_EQ(fresh.quads().size(), again.quads().size());
    EXPECT_EQ(std::memcmp(fresh.quads().data(), again.quads().data(), fresh.quads().size() * sizeof(DrawQuad)), 0);
    ASSERT_EQ(fresh.vertices().size(), again.vertices().size());
    EXPECT_EQ(std::memcmp(fresh.vertices().data(), again.vertices().data(), fresh.vertices().size() * sizeof(DrawVertex)), 0);
    EXPECT_EQ(fresh.indices(), again.indices());
    ASSERT_EQ(fresh.items().size(), again.items().size());
    for (size_t i = 0; i < fresh.items().size(); ++i) {
        const DrawItem &f = fresh.items()[i], &r = again.items()[i];
        EXPECT_EQ(f.id, r.id) << i;
        if (digests) {
            EXPECT_EQ(f.digest, r.digest) << i;
        }
        EXPECT_EQ(f.bounds, r.bounds) << i;
        EXPECT_EQ(f.command, r.command) << i;
        EXPECT_EQ(f.ownCommand, r.ownCommand) << i;
    }
}

TEST(DrawReplay, ARecordedRunAddsWhatDrawingItAfreshWould) {
    Texture a("a", 2, 2, std::vector<uint32_t>(4, 0xffffffffu)), b("b", 2, 2, std::vector<uint32_t>(4, 0xff00ffffu));
    const std::vector<std::pair<const char*, Draws>> before = {
        {"nothing", [](DrawList&, Texture*, Texture*) {}},
        {"its texture open", [](DrawList& l, Texture* ta, Texture*) {
             l.BeginItem(&g_ids[0]);
             l.AddQuad(ta, Quad(0, 0));
         }},
        {"another texture over one it joins", [](DrawList& l, Texture* ta, Texture* tb) {
             l.BeginItem(&g_ids[0]);
             l.SetClip({0, 0, 150, 150});
             l.AddQuad(ta, Quad(0, 0));
             l.AddQuad(tb, Quad(0, 20));
         }},
        {"another texture over one it joins, under its second quad", [](DrawList& l, Texture* ta, Texture* tb) {
             l.BeginItem(&g_ids[0]);
             l.SetClip({0, 0, 150, 150});
             l.AddQuad(ta, Quad(0, 0));
             l.AddQuad(tb, Quad(32, 62));
         }},
        {"a texture over where it draws", [](DrawList& l, Texture*, Texture* tb) {
             l.BeginItem(&g_ids[0]);
             l.SetClip({0, 0, 150, 150});
             l.AddQuad(tb, Quad(12, 62));
         }},
    };
    const auto after = [](DrawList& l, Texture* ta, Texture*) {
        l.BeginItem(&g_ids[5]);
        l.AddQuad(ta, Quad(130, 130, 90));
    };
    for (const auto& [recordedAfter, first] : before) {
        // Recorded after one beginning, then replayed after each.
        DrawList recordIn;
        recordIn.Reset(200, 200);
        first(recordIn, &a, &b);
        DrawRecording rec;
        recordIn.StartRecording(&rec);
        DrawRun(recordIn, &a, &b);
        recordIn.StopRecording();
        after(recordIn, &a, &b);
        recordIn.Finish();
        ASSERT_TRUE(rec.valid);
        for (const auto& [name, prefix] : before) {
            DrawList fresh, again;
            fresh.Reset(200, 200);
            prefix(fresh, &a, &b);
            DrawRun(fresh, &a, &b);
            after(fresh, &a, &b);
            fresh.Finish();
            again.Reset(200, 200);
            prefix(again, &a, &b);
            again.Replay(rec);
            after(again, &a, &b);
            again.Finish();
            Same(fresh, again, std::string("recorded after ") + recordedAfter + ", replayed after " + name,
                 std::string(recordedAfter) == name);
        }
    }
    // A clear inside a recording leaves nothing to replay.
    DrawList list;
    list.Reset(200, 200);
    DrawRecording rec;
    list.StartRecording(&rec);
    list.Clear({0, 0, 10, 10}, Color32(0, 0, 0));
    list.StopRecording();
    EXPECT_FALSE(rec.valid);
}

class BoardReplay : public render_test::RenderTest {
protected:
    static constexpr int kCells = 100;
    void SetUp() override {
        RenderTest::SetUp();
        render_test::MakeCamera(5, Color::FromRGB(0xEAF8FF));
        Canvas* canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
        pool = GameObject::CreateUI("Pool", canvas->transform());
        tex = Textures::FromPixels("replay_cell", 4, 4, Pixels(0xff3080c0u));
        other = Textures::SpriteFor(Textures::FromPixels("replay_other", 4, 4, Pixels(0xff20c040u)));
        for (int i = 0; i < kCells; ++i) {
            GameObject* go = GameObject::CreateUI("Cell", pool->transform());
            RectTransform* rt = go->rectTransform();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
            rt->SetAnchoredPosition({4.0f + 23 * (i % 10), 4.0f + 30 * (i / 10)});
            rt->SetSizeDelta({20, 26});
            Image* img = go->AddComponent<Image>();
            if (i % 3) img->sprite = Textures::SpriteFor(tex);
            else img->color = Color(0.9f, 0.5f, 0.2f, 0.8f);
            cells.push_back(img);
        }
    }
    static std::vector<uint32_t> Pixels(uint32_t abgr) { return std::vector<uint32_t>(16, abgr); }

    // The frame as drawn with the kept runs, then drawn whole and afresh: the same pixels, the
    // same number of graphics.
    void Check(const std::string& what, int mostRedrawnRuns) {
        SCOPED_TRACE(what);
        const Renderer::Pixels kept = Renderer::CapturePixels();
        const Renderer::Stats st = Renderer::stats();
        Renderer::SetFullFrames(true);
        const Renderer::Pixels whole = Renderer::CapturePixels();
        const int graphics = Renderer::stats().graphics;
        Renderer::SetFullFrames(false);
        ASSERT_EQ(kept.rgba.size(), whole.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < kept.rgba.size(); ++i) differ += kept.rgba[i] != whole.rgba[i];
        EXPECT_EQ(differ, 0u);
        EXPECT_EQ(st.graphics, graphics);
        const int runs = (kCells + 23) / 24;
        EXPECT_GE(st.replayedRuns, runs - mostRedrawnRuns) << "runs that did not change are not drawn again";
    }
    GameObject* pool = nullptr;
    Texture* tex = nullptr;
    Sprite* other = nullptr;
    std::vector<Image*> cells;
};

TEST_F(BoardReplay, KeptCellsLookAsDrawnAfreshAfterEveryKindOfChange) {
    Renderer::CapturePixels();  // the first frame records every run
    Check("nothing changed", 0);
    struct Change {
        const char* name;
        std::function<void()> make;
        bool everyRun = false;  // a texture, the board itself or its children change what every run draws
    };
    const std::vector<Change> changes = {
        {"a colour written to the field", [&] { cells[3]->color = Color(0.1f, 0.2f, 0.9f, 1); }},
        {"a tint and an alpha", [&] { cells[40]->tintColor = Color(1, 0, 0, 1); cells[41]->rendererAlpha = 0.5f; }},
        {"a sprite swapped", [&] { cells[7]->sprite = other; }},
        {"a cell moved", [&] { cells[50]->rectTransform()->SetAnchoredPosition({120, 130}); }},
        {"a cell scaled", [&] { cells[51]->transform()->SetLocalScale({0.5f, 1.5f, 1}); }},
        {"a cell hidden", [&] { cells[60]->gameObject()->SetActive(false); }},
        {"an image switched off", [&] { cells[61]->SetEnabled(false); }},
        {"the hidden cell shown again", [&] { cells[60]->gameObject()->SetActive(true); }},
        {"two cells of one run hidden and shown", [&] {
             cells[24]->gameObject()->SetActive(false);
             cells[25]->gameObject()->SetActive(false);
             cells[24]->gameObject()->SetActive(true);
         }},
        {"a group's alpha", [&] { cells[70]->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.3f; }},
        {"a fill", [&] { cells[80]->type = Image::Type::Filled; cells[80]->fillAmount = 0.4f; }},
        {"the texture's pixels", [&] { tex->Reset(4, 4, Pixels(0xff0000ffu)); }, true},
        {"the whole board moved", [&] { pool->rectTransform()->SetAnchoredPosition({5, -7}); }, true},
        {"a cell added", [&] {
             GameObject* go = GameObject::CreateUI("Extra", pool->transform());
             go->rectTransform()->SetSizeDelta({30, 30});
             go->AddComponent<Image>()->color = Color(0, 0, 0, 1);
         }, true},
    };
    for (const Change& c : changes) {
        c.make();
        Check(c.name, c.everyRun ? 100 : 2);
    }
}

}  // namespace
