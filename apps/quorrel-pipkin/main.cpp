// The game executable: the splash scene first, then the game. A portrait window, or a headless
// run on the simulated clock (--headless --frames N --screenshot FILE --size WxH) that can play a
// script of timed inputs (--script FILE) and take screenshots along the way.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devtools/ScriptPlayer.h"
#include "devtools/ScriptReader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProgramRun.h"
#include "engine/core/Scene.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "scenes/Scenes.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 120;
    bool framesGiven = false;
    std::string screenshot;
    std::string script;
    int width = 750, height = 1334;
    bool verbose = false;
    bool editor = false;  // start in the developer's map editor
};

void Usage() {
    std::fprintf(stderr,
                 "usage: quorrel-pipkin [--size WxH] [--script FILE] [--headless [--frames N] [--screenshot FILE]] "
                 "[--editor] [--verbose]\n");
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
        else if (a == "--editor") o.editor = true;
        else if (a == "--frames" && next(v)) {
            o.frames = std::clamp(std::atoi(v.c_str()), 1, 10'000'000);
            o.framesGiven = true;
        } else if (a == "--screenshot" && next(v)) o.screenshot = v;
        else if (a == "--script" && next(v)) o.script = v;
        else if (a == "--size" && next(v)) {
            if (!ParseSize(v, o.width, o.height)) return false;
        } else return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    if (!engine::ProgramRun::Begin("quorrel-pipkin", o.verbose ? std::optional(engine::LogLevel::Info) : std::nullopt)) return 1;
    // Said before anything loads: without a display the only run is a headless one.
    if (!o.headless && !engine::Renderer::DisplayAvailable()) {
        engine::ProgramRun::Fatal("quorrel-pipkin", "no display; use --headless for a run without one");
        return 1;
    }
    std::unique_ptr<ScriptPlayer> script;
    if (!o.script.empty()) {
        std::vector<ScriptCommand> commands;
        if (!ReadScript(o.script, commands)) return 2;
        script = std::make_unique<ScriptPlayer>(std::move(commands));
    }

    engine::Application::SetTargetFrameRate(60);
    if (o.headless) {
        engine::Player::SetClock(std::make_unique<engine::SimulatedClock>(1.0 / 60.0));
        engine::Renderer::Init(engine::Renderer::Mode::Headless, o.width, o.height);
        engine::Audio::Init(engine::Audio::Mode::Null);
    } else {
        if (!engine::Renderer::Init(engine::Renderer::Mode::Window, o.width, o.height)) {
            engine::ProgramRun::Fatal("quorrel-pipkin", "the window could not open: " + engine::Renderer::initError());
            return 1;
        }
        engine::Renderer::SetWindowIcon(engine::Application::dataPath() + "/art/cat_face_0.svg");
        engine::Audio::Init(engine::Audio::Mode::Sdl);
    }

    RegisterAllScenes();
    engine::SceneManager::LoadScene(o.editor ? "Editor" : scenes::kSplash);

    int status = 0;
    if (o.headless) {
        // A script runs to its end (and at least --frames when given); without one, --frames.
        const int minimum = script && !o.framesGiven ? 1 : o.frames;
        for (int frame = 0;; ++frame) {
            if (script) {
                script->Poll();
                if (script->quit()) break;
            }
            // The exit popup's quit ends a headless run as it ends the window's loop.
            if (engine::Application::isQuitRequested()) break;
            const bool scriptDone = !script || script->finished();
            if (frame >= minimum && scriptDone) break;
            if (engine::Application::stopSignal() != 0) break;
            engine::Player::Step();
        }
        if (!o.screenshot.empty() && !engine::Renderer::CaptureToPNG(o.screenshot)) {
            std::fprintf(stderr, "could not write %s\n", o.screenshot.c_str());
            status = 1;
        }
        engine::Player::NotifyQuit();
    } else {
        int hook = 0;
        if (script) {
            ScriptPlayer* player = script.get();
            hook = engine::Player::AddHook(engine::FramePhase::EndOfFrame, [player] {
                player->Poll();
                if (player->quit()) engine::Application::Quit();
            });
        }
        // QP_LOG_FPS=1: the loops a second of the real window, once a second on stderr.
        int fpsHook = 0;
        if (const char* fps = std::getenv("QP_LOG_FPS"); fps && *fps && std::string(fps) != "0") {
            fpsHook = engine::Player::AddHook(engine::FramePhase::EndOfFrame, [] {
                using clock = std::chrono::steady_clock;
                static clock::time_point since = clock::now();
                static int loops = 0;
                ++loops;
                const double seconds = std::chrono::duration<double>(clock::now() - since).count();
                if (seconds >= 1.0) {
                    std::fprintf(stderr, "loops a second: %.1f\n", loops / seconds);
                    loops = 0;
                    since = clock::now();
                }
            });
        }
        engine::Player::Run();
        if (fpsHook) engine::Player::RemoveHook(fpsHook);
        if (hook) engine::Player::RemoveHook(hook);
    }
    engine::Player::Reset();
    engine::Audio::Shutdown();
    engine::Renderer::Shutdown();
    engine::ProgramRun::End();
    return status;
}
