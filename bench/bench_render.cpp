// Rendering cost: one software-rendered 750 x 1334 frame of the widest board (50 x 60 cells, each
// a UI image with four wall images under a world-space canvas, plus the three wall lines), and a
// frame of text-heavy screen UI. Reports the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DiscreteLines.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Renders two unchanging scenes repeatedly without stepping the Player, so the timed loops hold
// RenderFrame alone. Both benchmarks keep one order: reset the Player, start the renderer, build
// the scene, draw one untimed frame, time the rest, read the counters, then tear down. The memory
// figure is the process's high-water mark, which never falls, so a benchmark that runs later also
// reports any higher peak left by an earlier one.
double PeakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Returns the image so that callers can go on from it: the board hangs walls from its transform,
// the text screen changes its type and adds a label.
Image* AddImage(Transform* parent, Sprite* sprite, Vec2 pos, Vec2 size, Color color) {
    GameObject* go = GameObject::CreateUI("Image", parent);
    RectTransform* rt = go->rectTransform();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    Image* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

// The board as the game lays it out: cells 2 units apart centred on the origin, wall images on
// the cell edges, every wall also a segment of one of three discrete lines.
void BuildBoard(int columns, int rows) {
    GameObject* camGo = GameObject::Create("Board Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    float k = std::max(1.0f, (1334.0f / 750.0f) / 1.775f);
    // For 50 columns on this 750 x 1334 screen k is about 1.002 and the size about 91.2. As half
    // the view's height, that shows about 102.5 units across, just enough for the board's 100.
    cam->orthographicSize = k * ((columns - 5) * 1.8f + 10);
    camGo->transform()->SetPosition({0, cam->orthographicSize / 10 * -0.72f, -10});

    GameObject* board = GameObject::CreateUI("Board");
    Canvas* canvas = board->AddComponent<Canvas>();
    // In world space the canvas shares its units with the camera and the wall lines, so one set of
    // cell coordinates serves both images and segments.
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldCamera = cam;
    board->rectTransform()->SetSizeDelta({2.0f * columns, 2.0f * rows});
    GameObject* tiles = GameObject::CreateUI("Tiles", board->transform());

    Sprite* floor = Sprites::Load("tile_floor");
    Sprite* wall = Sprites::Load("wall");
    std::vector<DiscreteLines*> lines;
    std::vector<std::vector<Vec2>> points(3);
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Lines", board->transform());
        auto* l = go->AddComponent<DiscreteLines>();
        l->width = 0.4f;
        l->sortingLayerName = "Game";
        lines.push_back(l);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With 50 columns the centres run from -49 to 49, and with 60 rows from -59 to 59,
            // which puts the outer edges at 50 and 60 either side of the origin.
            Vec2 p{2.0f * c - (columns - 1), 2.0f * r - (rows - 1)};
            Image* cell = AddImage(tiles->transform(), floor, p, {2, 2}, Color::FromRGB(0xF2F0E6));
            Transform* t = cell->transform();
            // Walls are 2.4 long on a 2-unit cell, reaching 0.2 past each corner, half a wall's
            // thickness, so that corners close. Neighbours each add their own wall on a shared
            // edge, so inner walls are drawn twice.
            AddImage(t, wall, {-1, 0}, {0.4f, 2.4f}, Color::White());
            AddImage(t, wall, {1, 0}, {0.4f, 2.4f}, Color::White());
            AddImage(t, wall, {0, 1}, {2.4f, 0.4f}, Color::White());
            AddImage(t, wall, {0, -1}, {2.4f, 0.4f}, Color::White());
            auto& pts = points[static_cast<size_t>((r * columns + c) % 3)];
            pts.insert(pts.end(), {{p.x - 1, p.y - 1.2f}, {p.x - 1, p.y + 1.2f}, {p.x + 1, p.y - 1.2f}, {p.x + 1, p.y + 1.2f},
                                   {p.x - 1.2f, p.y + 1}, {p.x + 1.2f, p.y + 1}, {p.x - 1.2f, p.y - 1}, {p.x + 1.2f, p.y - 1}});
        }
    for (int i = 0; i < 3; ++i) {
        lines[static_cast<size_t>(i)]->SetPoints(points[static_cast<size_t>(i)]);
        lines[static_cast<size_t>(i)]->SetColor(Color32(40, 30, 24));
        lines[static_cast<size_t>(i)]->Draw();
    }
}

void BM_BoardFrame50x60(benchmark::State& state) {
    LogCapture quiet;
    // The library calls this function afresh for every repetition, so each call must start from an
    // empty world and build the whole board again.
    Player::Reset();
    Renderer::Init(Renderer::Mode::Headless, 750, 1334);
    BuildBoard(50, 60);
    Renderer::RenderFrame();  // first frame: uploads, mip levels
    for (auto _ : state) Renderer::RenderFrame();
    // Read while the renderer is still up, since this is a reference to its own figures and not a
    // copy.
    const auto& st = Renderer::stats();
    state.counters["graphics"] = st.graphics;
    state.counters["quads"] = static_cast<double>(st.quads);
    state.counters["commands"] = static_cast<double>(st.commands);
    state.counters["peak_rss_MB"] = PeakRssMB();
    Player::Reset();
    Renderer::Shutdown();
}
BENCHMARK(BM_BoardFrame50x60)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TextScreenFrame(benchmark::State& state) {
    LogCapture quiet;
    Player::Reset();
    Renderer::Init(Renderer::Mode::Headless, 750, 1334);
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Sprite* cell = Sprites::Load("level_cell");
    for (int i = 0; i < 60; ++i) {
        // Five columns by twelve rows: the integer division i / 5 picks the row, so label 59 lands
        // at (300, 495). Steps of 150 and 95 leave gaps of 20 and 15 between cells.
        Vec2 p{-300.0f + (i % 5) * 150, -550.0f + (i / 5) * 95};
        Image* img = AddImage(root->transform(), cell, p, {130, 80}, Color::White());
        img->type = Image::Type::Sliced;
        GameObject* label = GameObject::CreateUI("Label", img->transform());
        label->rectTransform()->SetSizeDelta({130, 80});
        Text* t = label->AddComponent<Text>();
        // Every label differs by its number and changes colour mid-line, so no two cells share the
        // same text.
        t->text = "Lv.<color=#E0402A>" + std::to_string(i + 1) + "</color> 단계";
        t->fontSize = 26;
        t->alignment = TextAnchor::MiddleCenter;
    }
    Renderer::RenderFrame();
    for (auto _ : state) Renderer::RenderFrame();
    state.counters["commands"] = static_cast<double>(Renderer::stats().commands);
    state.counters["peak_rss_MB"] = PeakRssMB();
    Player::Reset();
    Renderer::Shutdown();
}
BENCHMARK(BM_TextScreenFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
