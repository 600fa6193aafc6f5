// Plays the developer's input scripts into the game: injected touches, keys and focus changes,
// screenshots, and the developer commands that preset progress or open a level.
#include "devtools/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "scenes/SupporterPanelTemplate.h"

namespace {

// Canvas units (750 wide, y from the top) to screen pixels (y from the bottom).
engine::Vec2 ToScreen(engine::Vec2 p) {
    // Both axes are scaled by the width alone, so a canvas unit stays square on any aspect ratio.
    // On a 1500 x 2668 screen s is 2, and the canvas point (375, 667) becomes (750, 2668 - 1334) =
    // (750, 1334).
    const float w = static_cast<float>(engine::Application::screenWidth());
    const float h = static_cast<float>(engine::Application::screenHeight());
    const float s = w / 750.0f;
    return {p.x * s, h - p.y * s};
}

}  // namespace

void ScriptPlayer::Poll() {
    // The clock is read once, so every piece and command in this call is judged against the same
    // moment.
    const double now = engine::Time::unscaledTimeAsDouble();
    // Pieces of earlier touches and keys.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // The small tolerance lets a piece due exactly on a frame run in that frame, even when
        // rounding in sums such as now + 1/60 leaves its time a hair above the clock.
        if (it->at <= now + 1e-9) {
            // Pieces run in the order they were queued. When a slow frame finds several due at
            // once, a stroke's moves still go in before its release.
            it->run();
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // The reader keeps command times from going backwards, so the first command not yet due ends
    // the loop. Pieces queued by Run in this loop are looked at only in the next Poll, so a press
    // and its release do not fall into the same call.
    while (m_next < m_commands.size() && m_commands[m_next].time <= now + 1e-9) {
        const ScriptCommand& c = m_commands[m_next];
        // Saving progress before the game has read the stored record would write the initial
        // values over it: "progress" (and what follows it) waits for the read, for a while.
        if (c.kind == ScriptCommand::Kind::Progress && !Static::IsUserDataLoaded()) {
            // Leaving m_next where it is holds back the later commands too, so their order is
            // kept. A "progress" due at 2 s is tried again in each Poll until the clock reaches 12
            // s; pieces of earlier touches still run meanwhile.
            if (now < c.time + kProgressWaitSeconds) break;
            engine::Log::Error("script line " + std::to_string(c.line) +
                               ": 'progress' before the game has read the stored progress; skipped");
            ++m_next;
            continue;
        }
        Run(c, now);
        ++m_next;
    }
}

// Injects the press at once and queues the moves and the release through Later. Their times count
// from now, not from c.time, so a stroke that starts late keeps its full length.
void ScriptPlayer::Stroke(const ScriptCommand& c, double now) {
    using engine::Input;
    using engine::PointerPhase;
    const engine::Vec2 a = ToScreen(c.a), b = ToScreen(c.b);
    Input::InjectPointer(PointerPhase::Down, a);
    // About one move per 60 Hz frame, and at least two so that even a very short stroke has a
    // point between its ends. The default 0.12 s gives lround(7.2) = 7 moves, the last of them
    // exactly at b.
    const int steps = std::max(2, static_cast<int>(std::lround(c.duration * 60)));
    for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const engine::Vec2 p = a + (b - a) * t;
        // The point is captured by value because the piece runs in a later Poll, when this loop's
        // variables are gone.
        Later(now + c.duration * t, [p] { Input::InjectPointer(PointerPhase::Move, p); });
    }
    // The release is due one 60 Hz frame after the last move and at the same point, so the stroke
    // reaches b before the touch ends.
    Later(now + c.duration + 1.0 / 60.0, [b] { Input::InjectPointer(PointerPhase::Up, b); });
}

// Carries out one command. Most take effect right here; touches and keys only begin here and leave
// their release to a later Poll.
void ScriptPlayer::Run(const ScriptCommand& c, double now) {
    using engine::Input;
    using engine::PointerPhase;
    switch (c.kind) {
        case ScriptCommand::Kind::Tap: {
            const engine::Vec2 p = ToScreen(c.a);
            Input::InjectPointer(PointerPhase::Down, p);
            Later(now + 1.0 / 60.0, [p] { Input::InjectPointer(PointerPhase::Up, p); });
            break;
        }
        case ScriptCommand::Kind::Swipe:
        case ScriptCommand::Kind::Drag: Stroke(c, now); break;
        case ScriptCommand::Kind::Key:
        case ScriptCommand::Kind::Back: {
            // The reader sets no key for "back", so c.key is still None there and Escape is chosen
            // here.
            const engine::KeyCode key = c.kind == ScriptCommand::Kind::Back ? engine::KeyCode::Escape : c.key;
            Input::InjectKey(key, true);
            Later(now + 1.0 / 60.0, [key] { Input::InjectKey(key, false); });
            break;
        }
        case ScriptCommand::Kind::FocusLost: engine::Player::InjectFocus(false); break;
        case ScriptCommand::Kind::FocusGained: engine::Player::InjectFocus(true); break;
        case ScriptCommand::Kind::Screenshot:
            if (!engine::Renderer::CaptureToPNG(c.name)) engine::Log::Error("could not write " + c.name);
            else engine::Log::Info("screenshot " + c.name);
            break;
        // Only raises the flag; ending the run is up to whoever reads quit().
        case ScriptCommand::Kind::Quit: m_quit = true; break;
        case ScriptCommand::Kind::Progress: SetProgress(c); break;
        case ScriptCommand::Kind::Open: Open(c); break;
        case ScriptCommand::Kind::Supporters:
            if (!SupporterPanelTemplate::Open())
                engine::Log::Error("script line " + std::to_string(c.line) + ": no supporters panel");
            break;
        case ScriptCommand::Kind::Leaderboard: GameCenterManager::Instance()->ShowLeaderBoard(); break;
    }
}

// Writes the last level straight into the static progress record and then saves it. Poll calls
// this only after the stored record has been read, since the save writes the whole of what is in
// memory.
void ScriptPlayer::SetProgress(const ScriptCommand& c) {
    const size_t chapter = static_cast<size_t>(c.chapter);
    // The reader accepts levels up to 500 for every mode, so the limit per mode is applied here:
    // level 250 is stored as 100 for Normal, but as 250 for Christmas.
    const int32_t last = std::min(c.level, c.mode == GameMode::Christmas ? 500 : 100);
    switch (c.mode) {
        case GameMode::Normal: Static::s_mode1LastLevel[chapter] = last; break;
        case GameMode::DarkMode: Static::s_mode2LastLevel[chapter] = last; break;
        case GameMode::Time: Static::s_mode3LastLevel[chapter] = last; break;
        // Christmas has a single count for the whole mode, so the chapter plays no part.
        case GameMode::Christmas: Static::s_mode4LastLevel = last; break;
    }
    // A clear is acknowledged only once it is on disk.
    const std::string where = "script line " + std::to_string(c.line) + ": progress ";
    if (Static::SaveUserData()) engine::Log::Info(where + "saved");
    else engine::Log::Error(where + "not on disk yet; it goes with the next save");
}

namespace {

// Gives nullopt when the file cannot be opened and an empty string when it is empty; Open refuses
// both.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// As a level cell does it, from the level list, with the map named or the level's own.
void ScriptPlayer::Open(const ScriptCommand& c) {
    const GameSceneObjects& g = GameScene::Last();
    engine::GameObject* list = g.screens[2].get();
    Switch* switcher = g.switcher.get();
    // This check and the one on the map come before any change, so a refused "open" leaves the
    // mode, the chapter and the screen as they were.
    if (!list || !list->activeSelf() || !switcher) {
        engine::Log::Error("script line " + std::to_string(c.line) + ": 'open' works from the level list");
        return;
    }
    std::string name = c.name;
    if (name.empty()) {
        // Map numbers count from 0 and run on across chapters, and c.chapter already counts from
        // 0. Script chapter 2, level 5 in Normal gives 1 * 100 + 5 - 1 = 104, so "Maps/N_00104";
        // Christmas level 5 gives "Maps/X_00004".
        const int index = c.mode == GameMode::Christmas ? c.level - 1 : c.chapter * 100 + c.level - 1;
        // Indexed by the numeric value of the mode, so the order here has to follow GameMode.
        const char* prefix[4] = {"Maps/N_", "Maps/D_", "Maps/T_", "Maps/X_"};
        name = prefix[static_cast<int>(c.mode)] + engine::Format("{0:00000}", index);
    }
    // A map given as a file path ("/..." or "./...") is read from disk: boards the built-in
    // levels do not have, such as 50 columns.
    const bool onDisk = name.rfind('/', 0) == 0 || name.rfind("./", 0) == 0;
    const std::optional<std::string> map = onDisk ? ReadFile(name) : engine::Resources::LoadText(name);
    if (!map || map->empty()) {
        engine::Log::Error("script line " + std::to_string(c.line) + ": no map " + name);
        return;
    }
    Static::s_gameMode = c.mode;
    Static::s_selectedChapter = c.chapter;
    // The callback holds its own copies of the level and the map text, so it does not depend on c
    // or on the local map when the switcher calls it.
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
        // The level is set before the board loads. With exceptions turned off, malformed text
        // reaches LoadGameMap as a discarded JSON value instead of throwing out of the callback.
        if (TileManager* board = TileManager::Instance()) board->LoadGameMap(nlohmann::json::parse(text, nullptr, false));
    });
}
