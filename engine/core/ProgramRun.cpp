// The start and end every executable shares.
#include "engine/core/ProgramRun.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"

namespace engine {

bool ProgramRun::Begin(const std::string& program, std::optional<LogLevel> console, bool needsData) {
    Log::SetConsoleLevel(console);
    const std::filesystem::path file = std::filesystem::path(Application::stateDataPath()) / (program + ".log");
    // A log that cannot be written does not stop the program; it only says so where asked.
    if (!Log::OpenFile(file)) Log::Warning("cannot write the log " + file.string());
    if (needsData) {
        if (auto problem = Application::CheckDataPath()) {
            Fatal(program, *problem);
            return false;
        }
    }
    return true;
}

void ProgramRun::End() {
    PlayerPrefs::Close();
    Log::CloseFile();
}

void ProgramRun::Fatal(const std::string& program, const std::string& text) {
    // Into the log file too, but only once on the console.
    if (!Log::ConsoleShows(LogLevel::Error)) std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
    Log::Error(text);
}

}  // namespace engine
