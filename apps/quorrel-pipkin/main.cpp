// The game executable: a portrait window, or a headless run of N simulated frames that writes the
// last frame as a PNG (--headless --frames N --screenshot FILE, --size WxH).
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "_Scripts/TileManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/loop/Player.h"
#include "engine/render/Renderer.h"
#include "scenes/BoardScene.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 120;
    std::string screenshot;
    int width = 750, height = 1334;
    bool verbose = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: quorrel-pipkin [--size WxH] [--headless --frames N --screenshot FILE] [--verbose]\n");
}

bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &a, &b) != 2 || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--frames" && next(v)) o.frames = std::max(1, std::atoi(v.c_str()));
        else if (a == "--screenshot" && next(v)) o.screenshot = v;
        else if (a == "--size" && next(v)) {
            if (!ParseSize(v, o.width, o.height)) return false;
        } else return false;
    }
    return true;
}

// A perfect maze carved depth-first, shown until the game's own screens take over.
nlohmann::json DemoMap(int columns, uint32_t seed) {
    int rows = static_cast<int>(std::lround(columns * 1.2f));
    std::vector<std::array<int, 5>> cells(static_cast<size_t>(columns * rows), {0, 1, 1, 1, 1});
    std::vector<bool> seen(cells.size(), false);
    engine::RandomSource rnd(seed);
    const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, 1, -1}, opposite[4] = {1, 0, 3, 2};
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        int cur = stack.back(), c = cur % columns, r = cur / columns;
        int options[4], n = 0;
        for (int d = 0; d < 4; ++d) {
            int nc = c + dc[d], nr = r + dr[d];
            if (nc >= 0 && nc < columns && nr >= 0 && nr < rows && !seen[nr * columns + nc]) options[n++] = d;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        int d = options[rnd.Range(0, n)];
        int next = (r + dr[d]) * columns + (c + dc[d]);
        cells[cur][1 + d] = 0;
        cells[next][1 + opposite[d]] = 0;
        seen[next] = true;
        stack.push_back(next);
    }
    cells[0][0] = 1;                                        // start, bottom-left
    cells[cells.size() - 1][0] = 2;                         // goal, top-right
    cells[static_cast<size_t>(rows / 2 * columns + columns / 2)][0] = 3;  // gift in the middle
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < rows; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < columns; ++c) row.push_back(cells[static_cast<size_t>(r * columns + c)]);
        data.push_back(row);
    }
    return {{"bSize", columns}, {"mapData", data}};
}

// Loads the demonstration maze once the board has laid out its pool at its first frame.
class DemoLoader : public engine::Behaviour {
public:
    int frames = 0;
    void Update() override {
        if (++frames != 2) return;
        if (TileManager* board = TileManager::Instance()) board->LoadGameMap(DemoMap(12, 7));
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    engine::Log::SetConsole(true, o.verbose);
    engine::Application::SetTargetFrameRate(60);
    if (o.headless) {
        engine::Player::SetClock(std::make_unique<engine::SimulatedClock>(1.0 / 60.0));
        engine::Renderer::Init(engine::Renderer::Mode::Headless, o.width, o.height);
        engine::Audio::Init(engine::Audio::Mode::Null);
    } else {
        engine::Renderer::Init(engine::Renderer::Mode::Window, o.width, o.height);
        engine::Audio::Init(engine::Audio::Mode::Sdl);
    }

    engine::SceneManager::Register("Demo", [](engine::Scene&) {
        BoardScene::Build();
        engine::GameObject::Create("DemoLoader")->AddComponent<DemoLoader>();
    });
    engine::SceneManager::LoadScene("Demo");

    int status = 0;
    if (o.headless) {
        engine::Player::RunFrames(o.frames);
        if (!o.screenshot.empty() && !engine::Renderer::CaptureToPNG(o.screenshot)) {
            std::fprintf(stderr, "could not write %s\n", o.screenshot.c_str());
            status = 1;
        }
        engine::Player::NotifyQuit();
    } else {
        engine::Player::Run();
    }
    engine::Player::Reset();
    engine::Audio::Shutdown();
    engine::Renderer::Shutdown();
    return status;
}
