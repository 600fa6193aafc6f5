// What each of our executables does first and last: the log file, the data folder, the store.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class ProgramRun {
public:
    // Sends the log to "<state folder>/<program>.log" (the console shows `console` and above,
    // nothing when empty) and checks the data folder when asked.
    // False, after one line on stderr, when the program cannot run.
    static bool Begin(const std::string& program, std::optional<LogLevel> console, bool needsData = true);
    // Closes the preferences store and the log file.
    static void End();
    // "<program>: <text>" on stderr: the lines that stop a program.
    static void Fatal(const std::string& program, const std::string& text);
};

}  // namespace engine
