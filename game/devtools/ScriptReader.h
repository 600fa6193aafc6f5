// The developer's input scripts: one timed command per line, read into commands for ScriptPlayer.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "_Scripts/_Global/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

// One line of a script, due at `time` seconds of the game clock.
struct ScriptCommand {
    enum class Kind { Tap, Swipe, Drag, Key, Back, FocusLost, FocusGained, Screenshot, Quit, Progress, Open, Supporters, Leaderboard };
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

// The longest headless run (--frames at most) and so the latest time a script may name, on the
// 60 Hz clock.
inline constexpr int kMaxRunFrames = 10'000'000;
inline constexpr double kMaxScriptSeconds = kMaxRunFrames / 60.0;

// Reads a script file; false (with the line in the log) on the first line it cannot read.
bool ReadScript(const std::string& path, std::vector<ScriptCommand>& out);
// The same from a stream; `path` names it in the log.
bool ParseScript(std::istream& in, const std::string& path, std::vector<ScriptCommand>& out);
