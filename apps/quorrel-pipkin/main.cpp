// The game executable: the splash scene first, then the game. A portrait window, or a headless
// run on the simulated clock (--headless --frames N --screenshot FILE --size WxH) that can play a
// script of timed inputs (--script FILE) and take screenshots along the way.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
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

// ---- The input script ----

// One line of a script, due at `time` seconds of the game clock.
struct Command {
    enum class Kind { Tap, Swipe, Drag, Key, Back, FocusLost, FocusGained, Screenshot, Quit, Progress, Open };
    Kind kind = Kind::Tap;
    double time = 0;
    engine::Vec2 a, b;       // canvas points (x from the left, y from the top) for taps and drags
    double duration = 0.12;  // of a swipe or drag
    engine::KeyCode key = engine::KeyCode::None;
    std::string name;        // screenshot file; the map of "open"
    GameMode mode = GameMode::Normal;  // "progress" and "open"
    int chapter = 0, level = 0;
    int line = 0;
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<GameMode> ModeByName(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "normal") return GameMode::Normal;
    if (n == "dark") return GameMode::DarkMode;
    if (n == "time") return GameMode::Time;
    if (n == "xmas" || n == "christmas") return GameMode::Christmas;
    return std::nullopt;
}

std::optional<engine::KeyCode> KeyByName(const std::string& name) {
    using engine::KeyCode;
    const std::string n = Lower(name);
    if (n == "left") return KeyCode::LeftArrow;
    if (n == "right") return KeyCode::RightArrow;
    if (n == "up") return KeyCode::UpArrow;
    if (n == "down") return KeyCode::DownArrow;
    if (n == "escape" || n == "esc") return KeyCode::Escape;
    if (n == "space") return KeyCode::Space;
    if (n == "return" || n == "enter") return KeyCode::Return;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(n[0]);
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<KeyCode>(n[0]);
    return std::nullopt;
}

// Reads a script; false (with the line in the log) on the first line it cannot read.
bool ReadScript(const std::string& path, std::vector<Command>& out) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("cannot read the script " + path);
        return false;
    }
    std::string text;
    double cursor = 0;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        size_t i = 0;
        auto number = [&](double& v) {
            if (i >= w.size()) return false;
            char* end = nullptr;
            v = std::strtod(w[i].c_str(), &end);
            if (!end || *end != '\0' || !std::isfinite(v)) return false;
            ++i;
            return true;
        };
        auto fail = [&](const std::string& why) {
            engine::Log::Error(path + ":" + std::to_string(lineNo) + ": " + why);
            return false;
        };
        Command c;
        c.line = lineNo;
        if (Lower(w[0]) == "at") {
            ++i;
            double t = 0;
            if (!number(t) || t < 0) return fail("'at' needs a time in seconds");
            cursor = std::max(cursor, t);
            if (i >= w.size()) continue;
        }
        c.time = cursor;
        const std::string verb = Lower(w[i++]);
        double x = 0, y = 0, x2 = 0, y2 = 0;
        if (verb == "wait") {
            double s = 0;
            if (!number(s) || s < 0) return fail("'wait' needs seconds");
            cursor += s;
            continue;
        } else if (verb == "tap") {
            if (!number(x) || !number(y)) return fail("'tap' needs x y");
            c.kind = Command::Kind::Tap;
            c.a = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "swipe") {
            if (i >= w.size()) return fail("'swipe' needs a direction");
            const std::string dir = Lower(w[i++]);
            x = 375, y = 667;
            if (i < w.size() && (!number(x) || !number(y))) return fail("'swipe' takes an optional x y");
            double dx = 0, dy = 0;
            if (dir == "up") dy = -220;
            else if (dir == "down") dy = 220;
            else if (dir == "left") dx = -220;
            else if (dir == "right") dx = 220;
            else return fail("'swipe' goes up, down, left or right");
            c.kind = Command::Kind::Swipe;
            c.a = {static_cast<float>(x), static_cast<float>(y)};
            c.b = {static_cast<float>(x + dx), static_cast<float>(y + dy)};
        } else if (verb == "drag") {
            if (!number(x) || !number(y) || !number(x2) || !number(y2)) return fail("'drag' needs x1 y1 x2 y2");
            double s = 0.3;
            if (i < w.size() && (!number(s) || s <= 0)) return fail("'drag' takes optional seconds");
            c.kind = Command::Kind::Drag;
            c.a = {static_cast<float>(x), static_cast<float>(y)};
            c.b = {static_cast<float>(x2), static_cast<float>(y2)};
            c.duration = s;
        } else if (verb == "key") {
            if (i >= w.size()) return fail("'key' needs a key name");
            auto key = KeyByName(w[i++]);
            if (!key) return fail("unknown key");
            c.kind = Command::Kind::Key;
            c.key = *key;
        } else if (verb == "back") {
            c.kind = Command::Kind::Back;
        } else if (verb == "focus") {
            if (i >= w.size()) return fail("'focus' is 'focus lost' or 'focus gained'");
            const std::string what = Lower(w[i++]);
            if (what == "lost") c.kind = Command::Kind::FocusLost;
            else if (what == "gained") c.kind = Command::Kind::FocusGained;
            else return fail("'focus' is 'focus lost' or 'focus gained'");
        } else if (verb == "screenshot") {
            if (i >= w.size()) return fail("'screenshot' needs a file name");
            c.kind = Command::Kind::Screenshot;
            c.name = w[i++];
            if (c.name.size() < 4 || Lower(c.name.substr(c.name.size() - 4)) != ".png") c.name += ".png";
        } else if (verb == "quit" || verb == "end") {
            c.kind = Command::Kind::Quit;
        } else if (verb == "progress" || verb == "open") {
            // Developer commands: preset the progress of a chapter, or open a level (optionally
            // on another mode's map) from the level list.
            if (i >= w.size()) return fail("'" + verb + "' needs a mode");
            auto mode = ModeByName(w[i++]);
            double chapter = 0, level = 0;
            if (!mode || !number(chapter) || !number(level)) return fail("'" + verb + "' needs mode chapter level");
            if (chapter < 1 || chapter > 5 || level < 0 || level > 500) return fail("chapter 1..5, level 0..500");
            c.kind = verb == "progress" ? Command::Kind::Progress : Command::Kind::Open;
            c.mode = *mode;
            c.chapter = static_cast<int>(chapter) - 1;
            c.level = static_cast<int>(level);
            if (c.kind == Command::Kind::Open && i < w.size()) c.name = w[i++];
            if (c.kind == Command::Kind::Open && c.level < 1) return fail("'open' needs a level from 1");
        } else {
            return fail("unknown command '" + verb + "'");
        }
        if (i != w.size()) return fail("unexpected words at the end");
        out.push_back(std::move(c));
    }
    return true;
}

// Plays a script on the game clock: each command runs once the clock has reached its time; a
// touch or key spreads over the frames that follow.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<Command> commands) : m_commands(std::move(commands)) {}

    bool finished() const { return m_next >= m_commands.size() && m_pending.empty(); }
    bool quit() const { return m_quit; }

    // Called between frames (or at the end of one): queues what is due for the next frame.
    void Poll() {
        const double now = engine::Time::unscaledTimeAsDouble();
        // Pieces of earlier touches and keys.
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->at <= now + 1e-9) {
                it->run();
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
        while (m_next < m_commands.size() && m_commands[m_next].time <= now + 1e-9) {
            Run(m_commands[m_next], now);
            ++m_next;
        }
    }

private:
    struct Pending {
        double at;
        std::function<void()> run;
    };

    // Canvas units (750 wide, y from the top) to screen pixels (y from the bottom).
    static engine::Vec2 ToScreen(engine::Vec2 p) {
        const float w = static_cast<float>(engine::Application::screenWidth());
        const float h = static_cast<float>(engine::Application::screenHeight());
        const float s = w / 750.0f;
        return {p.x * s, h - p.y * s};
    }

    void Later(double at, std::function<void()> fn) { m_pending.push_back({at, std::move(fn)}); }

    void Stroke(const Command& c, double now) {
        using engine::Input;
        using engine::PointerPhase;
        const engine::Vec2 a = ToScreen(c.a), b = ToScreen(c.b);
        Input::InjectPointer(PointerPhase::Down, a);
        const int steps = std::max(2, static_cast<int>(std::lround(c.duration * 60)));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const engine::Vec2 p = a + (b - a) * t;
            Later(now + c.duration * t, [p] { Input::InjectPointer(PointerPhase::Move, p); });
        }
        Later(now + c.duration + 1.0 / 60.0, [b] { Input::InjectPointer(PointerPhase::Up, b); });
    }

    void Run(const Command& c, double now) {
        using engine::Input;
        using engine::PointerPhase;
        switch (c.kind) {
            case Command::Kind::Tap: {
                const engine::Vec2 p = ToScreen(c.a);
                Input::InjectPointer(PointerPhase::Down, p);
                Later(now + 1.0 / 60.0, [p] { Input::InjectPointer(PointerPhase::Up, p); });
                break;
            }
            case Command::Kind::Swipe:
            case Command::Kind::Drag: Stroke(c, now); break;
            case Command::Kind::Key:
            case Command::Kind::Back: {
                const engine::KeyCode key = c.kind == Command::Kind::Back ? engine::KeyCode::Escape : c.key;
                Input::InjectKey(key, true);
                Later(now + 1.0 / 60.0, [key] { Input::InjectKey(key, false); });
                break;
            }
            case Command::Kind::FocusLost: engine::Player::InjectFocus(false); break;
            case Command::Kind::FocusGained: engine::Player::InjectFocus(true); break;
            case Command::Kind::Screenshot:
                if (!engine::Renderer::CaptureToPNG(c.name)) engine::Log::Error("could not write " + c.name);
                else engine::Log::Info("screenshot " + c.name);
                break;
            case Command::Kind::Quit: m_quit = true; break;
            case Command::Kind::Progress: SetProgress(c); break;
            case Command::Kind::Open: Open(c); break;
        }
    }

    static void SetProgress(const Command& c) {
        const size_t chapter = static_cast<size_t>(c.chapter);
        const int32_t last = std::min(c.level, c.mode == GameMode::Christmas ? 500 : 100);
        switch (c.mode) {
            case GameMode::Normal: Static::s_mode1LastLevel[chapter] = last; break;
            case GameMode::DarkMode: Static::s_mode2LastLevel[chapter] = last; break;
            case GameMode::Time: Static::s_mode3LastLevel[chapter] = last; break;
            case GameMode::Christmas: Static::s_mode4LastLevel = last; break;
        }
        Static::SaveUserData();
    }

    // As a level cell does it, from the level list, with the map named or the level's own.
    static void Open(const Command& c) {
        const GameSceneObjects& g = GameScene::Last();
        engine::GameObject* list = g.screens[2].get();
        Switch* switcher = g.switcher.get();
        if (!list || !list->activeSelf() || !switcher) {
            engine::Log::Error("script line " + std::to_string(c.line) + ": 'open' works from the level list");
            return;
        }
        std::string name = c.name;
        if (name.empty()) {
            const int index = c.mode == GameMode::Christmas ? c.level - 1 : c.chapter * 100 + c.level - 1;
            const char* prefix[4] = {"Maps/N_", "Maps/D_", "Maps/T_", "Maps/X_"};
            name = prefix[static_cast<int>(c.mode)] + engine::Format("{0:00000}", index);
        }
        const std::optional<std::string> map = engine::Resources::LoadText(name);
        if (!map || map->empty()) {
            engine::Log::Error("script line " + std::to_string(c.line) + ": no map " + name);
            return;
        }
        Static::s_gameMode = c.mode;
        Static::s_selectedChapter = c.chapter;
        const int level = c.level;
        const std::string text = *map;
        switcher->OnSwitch(2, [level, text] {
            if (ObjectController* hub = ObjectController::Instance()) {
                if (engine::GameObject* b = hub->m_btnBackToLevel.get()) b->SetActive(true);
                if (engine::GameObject* b = hub->m_btnBackToChapter.get()) b->SetActive(false);
                if (engine::GameObject* bg = hub->m_mainTextLevelBg.get()) bg->SetActive(true);
                if (engine::Text* caption = hub->m_textLevel.get()) caption->SetText(engine::Format("Lv.{0}", level));
            }
            Static::s_selectdLevel = level;
            if (TileManager* board = TileManager::Instance()) board->LoadGameMap(nlohmann::json::parse(text, nullptr, false));
        });
    }

    std::vector<Command> m_commands;
    size_t m_next = 0;
    std::vector<Pending> m_pending;
    bool m_quit = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    engine::Log::SetConsole(true, o.verbose);
    std::unique_ptr<ScriptPlayer> script;
    if (!o.script.empty()) {
        std::vector<Command> commands;
        if (!ReadScript(o.script, commands)) return 2;
        script = std::make_unique<ScriptPlayer>(std::move(commands));
    }

    engine::Application::SetTargetFrameRate(60);
    if (o.headless) {
        engine::Player::SetClock(std::make_unique<engine::SimulatedClock>(1.0 / 60.0));
        engine::Renderer::Init(engine::Renderer::Mode::Headless, o.width, o.height);
        engine::Audio::Init(engine::Audio::Mode::Null);
    } else {
        engine::Renderer::Init(engine::Renderer::Mode::Window, o.width, o.height);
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
            const bool scriptDone = !script || script->finished();
            if (frame >= minimum && scriptDone) break;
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
        engine::Player::Run();
        if (hook) engine::Player::RemoveHook(hook);
    }
    engine::Player::Reset();
    engine::Audio::Shutdown();
    engine::Renderer::Shutdown();
    return status;
}
