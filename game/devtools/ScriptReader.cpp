// Reads the developer's input scripts (see the README for the commands).
#include "devtools/ScriptReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a signed char holds for
    // bytes outside ASCII, hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Mode names are matched without regard to case; nullopt lets ParseScript report the line.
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
    // The character code is taken as the key code: "A" is lowered to 'a' and becomes the key with
    // value 97. This relies on KeyCode numbering letters, and digits below, by their ASCII codes.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(n[0]);
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<KeyCode>(n[0]);
    return std::nullopt;
}

}  // namespace

// Appends each accepted command to out, which is not cleared first. On a bad line the commands
// before it stay in out, so the caller has to look at the result before playing them.
bool ParseScript(std::istream& in, const std::string& path, std::vector<ScriptCommand>& out) {
    std::string text;
    // The running script time. Only "at" and "wait" move it, and only forward, so the commands
    // come out sorted by time, as ScriptPlayer::Poll needs.
    double cursor = 0;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // A comment starts at the first '#' anywhere in the line, so a file or map name cannot
        // contain one.
        if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment lines are skipped after lineNo has been raised, so the numbers in the
        // log match the file.
        if (w.empty()) continue;
        size_t i = 0;
        // Takes the next word only if all of it is a finite number; "12abc", "nan" and "inf" are
        // refused. On failure i stays where it is.
        auto number = [&](double& v) {
            if (i >= w.size()) return false;
            char* end = nullptr;
            v = std::strtod(w[i].c_str(), &end);
            if (!end || *end != '\0' || !std::isfinite(v)) return false;
            ++i;
            return true;
        };
        const auto pastTheEnd = [] {
            return "the time lies past the longest run (" + std::to_string(kMaxRunFrames) + " frames, " +
                   std::to_string(static_cast<int64_t>(kMaxScriptSeconds)) + " s)";
        };
        // Returns false so that a caller can log the reason and leave ParseScript in one return
        // statement.
        auto fail = [&](const std::string& why) {
            engine::Log::Error(path + ":" + std::to_string(lineNo) + ": " + why);
            return false;
        };
        ScriptCommand c;
        c.line = lineNo;
        if (Lower(w[0]) == "at") {
            ++i;
            double t = 0;
            if (!number(t) || t < 0) return fail("'at' needs a time in seconds");
            // A time earlier than the cursor does not turn the clock back: after "wait 5", a line
            // "at 3 tap 10 10" is due at 5 s.
            cursor = std::max(cursor, t);
            if (cursor > kMaxScriptSeconds) return fail(pastTheEnd());
            // An "at" alone on its line just moves the cursor for the lines that follow.
            if (i >= w.size()) continue;
        }
        c.time = cursor;
        const std::string verb = Lower(w[i++]);
        double x = 0, y = 0, x2 = 0, y2 = 0;
        if (verb == "wait") {
            double s = 0;
            if (!number(s) || s < 0) return fail("'wait' needs seconds");
            // A wait produces no command; it only shifts the due time of what comes after it.
            cursor += s;
            if (cursor > kMaxScriptSeconds) return fail(pastTheEnd());
            continue;
        } else if (verb == "tap") {
            if (!number(x) || !number(y)) return fail("'tap' needs x y");
            c.kind = ScriptCommand::Kind::Tap;
            c.a = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "swipe") {
            if (i >= w.size()) return fail("'swipe' needs a direction");
            const std::string dir = Lower(w[i++]);
            // The default start is halfway across the 750-wide canvas. Since y grows downwards,
            // "swipe up" runs from (375, 667) to (375, 447).
            x = 375, y = 667;
            // The start point is given whole or not at all; a lone x is refused.
            if (i < w.size() && (!number(x) || !number(y))) return fail("'swipe' takes an optional x y");
            double dx = 0, dy = 0;
            if (dir == "up") dy = -220;
            else if (dir == "down") dy = 220;
            else if (dir == "left") dx = -220;
            else if (dir == "right") dx = 220;
            else return fail("'swipe' goes up, down, left or right");
            // The duration is left at the default 0.12 s of ScriptCommand.
            c.kind = ScriptCommand::Kind::Swipe;
            c.a = {static_cast<float>(x), static_cast<float>(y)};
            c.b = {static_cast<float>(x + dx), static_cast<float>(y + dy)};
        } else if (verb == "drag") {
            if (!number(x) || !number(y) || !number(x2) || !number(y2)) return fail("'drag' needs x1 y1 x2 y2");
            double s = 0.3;
            if (i < w.size() && (!number(s) || s <= 0)) return fail("'drag' takes optional seconds");
            c.kind = ScriptCommand::Kind::Drag;
            c.a = {static_cast<float>(x), static_cast<float>(y)};
            c.b = {static_cast<float>(x2), static_cast<float>(y2)};
            c.duration = s;
            // The end of the stroke must also fit into the longest run. The cursor itself stays at
            // the start of the drag, so a script that wants the next command after the stroke has
            // to add a wait.
            if (cursor + s > kMaxScriptSeconds) return fail(pastTheEnd());
        } else if (verb == "key") {
            if (i >= w.size()) return fail("'key' needs a key name");
            auto key = KeyByName(w[i++]);
            if (!key) return fail("unknown key");
            c.kind = ScriptCommand::Kind::Key;
            c.key = *key;
        } else if (verb == "back") {
            c.kind = ScriptCommand::Kind::Back;
        } else if (verb == "focus") {
            if (i >= w.size()) return fail("'focus' is 'focus lost' or 'focus gained'");
            const std::string what = Lower(w[i++]);
            if (what == "lost") c.kind = ScriptCommand::Kind::FocusLost;
            else if (what == "gained") c.kind = ScriptCommand::Kind::FocusGained;
            else return fail("'focus' is 'focus lost' or 'focus gained'");
        } else if (verb == "screenshot") {
            if (i >= w.size()) return fail("'screenshot' needs a file name");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.name = w[i++];
            // The length is tested first because size() - 4 would wrap around for a shorter name.
            // The ending is compared without regard to case: "Shot.PNG" is kept, "shot" becomes
            // "shot.png".
            if (c.name.size() < 4 || Lower(c.name.substr(c.name.size() - 4)) != ".png") c.name += ".png";
        } else if (verb == "supporters") {
            c.kind = ScriptCommand::Kind::Supporters;  // the publisher's panel, which no button opens
        } else if (verb == "leaderboard") {
            c.kind = ScriptCommand::Kind::Leaderboard;  // the game-services leaderboard screen
        } else if (verb == "quit" || verb == "end") {
            c.kind = ScriptCommand::Kind::Quit;
        } else if (verb == "progress" || verb == "open") {
            // Developer commands: preset the progress of a chapter, or open a level (optionally
            // on another mode's map) from the level list.
            if (i >= w.size()) return fail("'" + verb + "' needs a mode");
            auto mode = ModeByName(w[i++]);
            double chapter = 0, level = 0;
            if (!mode || !number(chapter) || !number(level)) return fail("'" + verb + "' needs mode chapter level");
            // The range is checked on the doubles, so the casts below cannot overflow. Fractions
            // are then cut off: chapter 2.7 counts as 2.
            if (chapter < 1 || chapter > 5 || level < 0 || level > 500) return fail("chapter 1..5, level 0..500");
            c.kind = verb == "progress" ? ScriptCommand::Kind::Progress : ScriptCommand::Kind::Open;
            c.mode = *mode;
            // Scripts count chapters from 1, the game's arrays from 0, so 1..5 becomes 0..4.
            c.chapter = static_cast<int>(chapter) - 1;
            c.level = static_cast<int>(level);
            // Only "open" takes a map name; after "progress" an extra word is left for the check
            // at the end of the loop.
            if (c.kind == ScriptCommand::Kind::Open && i < w.size()) c.name = w[i++];
            // Level 0 is allowed for "progress" only; for "open" in the first chapter it would
            // give the map index -1. Testing the converted value also refuses a level such as 0.5.
            if (c.kind == ScriptCommand::Kind::Open && c.level < 1) return fail("'open' needs a level from 1");
        } else {
            return fail("unknown command '" + verb + "'");
        }
        // Each command has moved i past the words it used, so anything left over is a mistake in
        // the script: "tap 10 20 30" is refused instead of losing the 30.
        if (i != w.size()) return fail("unexpected words at the end");
        out.push_back(std::move(c));
    }
    return true;
}


// Opens the file and hands it to ParseScript, with the path as the prefix of its log lines. A file
// that cannot be opened counts as a failure, while an empty one is a valid script without
// commands.
bool ReadScript(const std::string& path, std::vector<ScriptCommand>& out) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("cannot read the script " + path);
        return false;
    }
    return ParseScript(in, path, out);
}
