// Plays a read input script on the game clock: each command runs once the clock has reached its
// time; a touch or key spreads over the frames that follow.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "devtools/ScriptReader.h"

class ScriptPlayer {
public:
    // How long "progress" waits for the game to read the stored progress before it gives up.
    static constexpr double kProgressWaitSeconds = 10;

    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : m_commands(std::move(commands)) {}

    bool finished() const { return m_next >= m_commands.size() && m_pending.empty(); }
    bool quit() const { return m_quit; }

    // Called between frames (or at the end of one): queues what is due for the next frame.
    void Poll();

private:
    struct Pending {
        double at;
        std::function<void()> run;
    };

    void Later(double at, std::function<void()> fn) { m_pending.push_back({at, std::move(fn)}); }
    void Stroke(const ScriptCommand& c, double now);
    void Run(const ScriptCommand& c, double now);
    static void SetProgress(const ScriptCommand& c);
    static void Open(const ScriptCommand& c);

    std::vector<ScriptCommand> m_commands;
    size_t m_next = 0;
    std::vector<Pending> m_pending;
    bool m_quit = false;
};
