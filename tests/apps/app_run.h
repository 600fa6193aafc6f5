// Runs our executables as a player or a packager would: a child process with its own environment,
// its output collected, signals sent, and a deadline on its exit.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

// The built executables and folders (set by the build).
std::filesystem::path GameExe();
std::filesystem::path MapServerExe();
std::filesystem::path LevelPressExe();
std::filesystem::path BuildDir();
std::filesystem::path SourceDir();
std::string CMakeCommand();

// A fresh folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct Outcome {
    bool exited = false;   // false: still running at the deadline (then killed)
    int code = -1;         // exit code when it exited normally
    int signal = 0;        // the signal that ended it, if one did
    std::string out, err;  // all it wrote
};

class Process {
public:
    // The environment starts as the test's own; a value of nothing removes the variable.
    using Env = std::map<std::string, std::optional<std::string>>;
    Process(std::vector<std::string> argv, const Env& env, const std::filesystem::path& cwd = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return m_pid > 0; }
    bool Running();
    // What it has written to stdout so far (waits up to timeoutMs for more).
    const std::string& Output(int timeoutMs = 0);
    void Signal(int signal);
    // Waits up to `seconds` for the exit, collecting its output; kills it when it does not end.
    Outcome Wait(double seconds);

private:
    void Drain(int timeoutMs);

    pid_t m_pid = -1;
    int m_out = -1, m_err = -1;
    std::string m_outText, m_errText;
    bool m_done = false;
    int m_status = 0;
};

// Runs to the end (or the deadline).
Outcome RunToEnd(std::vector<std::string> argv, const Process::Env& env = {}, double seconds = 30,
            const std::filesystem::path& cwd = {});

// Polls until `ready` holds or the seconds pass.
bool WaitFor(double seconds, const std::function<bool()>& ready);

}  // namespace apptest
