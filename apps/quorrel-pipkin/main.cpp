// The game executable: the splash scene first, then the game. A portrait window, or a headless
// run on the simulated clock (--headless --frames N --screenshot FILE --size WxH) or the real one
// (--headless --realtime) that can play a script of timed inputs (--script FILE) and take
// screenshots along the way.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "CommandLine.h"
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
#include "engine/storage/InstanceLock.h"
#include "scenes/Scenes.h"

namespace {

constexpr const char* kProgram = "quorrel-pipkin";

struct Options {
    bool headless = false;
    bool realtime = false;  // a headless run paced by the real clock, until quit
    int frames = 120;
    bool framesGiven = false;
    std::string screenshot;
    std::string script;
    int width = 750, height = 1334;
    std::optional<engine::LogLevel> consoleLevel;
    bool editor = false;  // start in the developer's map editor
};

// "WxH", each side 64 to 8192 pixels.
bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &a, &b, &tail) != 2 || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

// An exit code when the command line ends the run.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App app{"The maze game: a portrait window, or a headless run for screenshots and scripts.", kProgram};
    cli::AddCommon(app, o.consoleLevel);
    auto* headless = app.add_flag("--headless", o.headless, "Draw off-screen on the simulated clock, no window");
    app.add_flag("--realtime", o.realtime, "With --headless: run on the real clock until stopped (Ctrl-C, SIGTERM)")
        ->needs(headless);
    app.add_option_function<int>(
           "--frames",
           [&o](int n) {
               o.frames = n;
               o.framesGiven = true;
           },
           "With --headless: run at least N frames (default 120)")
        ->check(cli::IntegerIn(1, kMaxRunFrames))
        ->needs(headless)
        ->type_name("N");
    app.add_option("--screenshot", o.screenshot, "With --headless: write the last frame to FILE (PNG)")
        ->needs(headless)
        ->type_name("FILE");
    app.add_option("--script", o.script, "Play a script of timed inputs (see the README)")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    app.add_option_function<std::string>(
           "--size", [&o](const std::string& text) { ParseSize(text, o.width, o.height); },
           "Game screen in pixels (default 750x1334)")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0, h = 0;
                return ParseSize(text, w, h) ? std::string() : "'" + text + "' is not WxH with each side 64 to 8192";
            },
            "", "size"))
        ->type_name("WxH");
    app.add_flag("--editor", o.editor, "Start in the developer's map editor");
    return cli::Parse(app, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto exit = Parse(argc, argv, o)) return *exit;
    if (!engine::ProgramRun::Begin(kProgram, o.consoleLevel)) return 1;
    engine::Application::CatchStopSignals();
    // Said before anything loads: without a display the only run is a headless one.
    if (!o.headless && !engine::Renderer::DisplayAvailable()) {
        engine::ProgramRun::Fatal(kProgram, "no display; use --headless for a run without one");
        return 1;
    }
    // One game per data folder: a second one would write its own record over the first one's.
    engine::InstanceLock instance;
    if (!instance.Acquire(engine::Application::persistentDataPath())) {
        const std::string line = instance.error() + "; only one game may use it at a time";
        engine::ProgramRun::Fatal(kProgram, line);
        if (!o.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorrel Pipkin", line.c_str(), nullptr);
        return 1;
    }
    std::unique_ptr<ScriptPlayer> script;
    if (!o.script.empty()) {
        std::vector<ScriptCommand> commands;
        // A script that cannot be read stops the run, so its first fault goes to the console.
        engine::LogCapture faults(false);
        if (!ReadScript(o.script, commands)) {
            const auto entries = faults.Entries();
            engine::ProgramRun::Fatal(kProgram, entries.empty() ? "cannot read the script " + o.script : entries.front().text);
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(std::move(commands));
    }

    engine::Application::SetTargetFrameRate(60);
    if (o.headless) {
        if (!o.realtime) engine::Player::SetClock(std::make_unique<engine::SimulatedClock>(1.0 / 60.0));
        engine::Renderer::Init(engine::Renderer::Mode::Headless, o.width, o.height);
        engine::Audio::Init(engine::Audio::Mode::Null);
    } else {
        if (!engine::Renderer::Init(engine::Renderer::Mode::Window, o.width, o.height)) {
            engine::ProgramRun::Fatal(kProgram, "the window could not open: " + engine::Renderer::initError());
            return 1;
        }
        engine::Renderer::SetWindowIcon(engine::Application::dataPath() + "/art/cat_face_0.svg");
        engine::Audio::Init(engine::Audio::Mode::Sdl);
    }

    RegisterAllScenes();
    engine::SceneManager::LoadScene(o.editor ? "Editor" : scenes::kSplash);

    int status = 0;
    if (o.headless && o.realtime) {
        // Paced like a window run; ends at a script's quit, a stop signal or --frames.
        int hook = engine::Player::AddHook(engine::FramePhase::EndOfFrame, [&o, player = script.get()] {
            if (player) {
                player->Poll();
                if (player->quit()) engine::Application::Quit();
            }
            if (o.framesGiven && engine::Time::frameCount() >= static_cast<uint64_t>(o.frames)) engine::Application::Quit();
        });
        engine::Player::Run();
        engine::Player::RemoveHook(hook);
        if (!o.screenshot.empty() && !engine::Renderer::CaptureToPNG(o.screenshot)) {
            engine::ProgramRun::Fatal(kProgram, "could not write " + o.screenshot);
            status = 1;
        }
    } else if (o.headless) {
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
            engine::ProgramRun::Fatal(kProgram, "could not write " + o.screenshot);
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
