// Child processes for the executable tests: posix_spawn with pipes, a poll loop, a deadline.
#include "app_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Starts a child program with its own environment and working folder, and gathers its stdout and
// stderr through two pipes. The constructor spawns, Drain moves text from the pipes into strings,
// and Running, Output and Wait call it so that a talkative child does not block on a full pipe.
// The pid may be signalled or waited for only until its exit status is collected; m_done marks
// that moment and m_status keeps the result. RunToEnd wraps one whole run, and WaitFor polls a
// condition set by the caller.
extern char** environ;

namespace apptest {

namespace fs = std::filesystem;

fs::path GameExe() { return QP_GAME_EXE; }
fs::path MapServerExe() { return QP_MAPSERVER_EXE; }
fs::path LevelPressExe() { return QP_LEVELPRESS_EXE; }
fs::path BuildDir() { return QP_BUILD_DIR; }
fs::path SourceDir() { return QP_SOURCE_DIR; }
std::string CMakeCommand() { return QP_CMAKE; }

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qp-app-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    m_path = ::mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

Process::Process(std::vector<std::string> argv, const Env& env, const fs::path& cwd) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        // Splits at the first '=', so a value may hold more of them: A=b=c gives A the value b=c.
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The programs started here are judged by their exit and their console. In a sanitizer build
    // the leak check would add its own report of what system libraries (X11, Mesa, D-Bus) keep
    // until exit, and read a suppressions file the install test hides; memory errors still stop
    // the child.
    vars["ASAN_OPTIONS"] = (vars.count("ASAN_OPTIONS") ? vars["ASAN_OPTIONS"] + ":" : "") + "detect_leaks=0";
    vars.erase("LSAN_OPTIONS");
    // Applied last, so the caller's entries win over both the inherited values and the sanitizer
    // settings above.
    for (const auto& [name, value] : env) {
        if (value) vars[name] = *value;
        else vars.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);
    std::vector<char*> envp, args;
    // Pointers are taken only once envText is complete; a later push_back could move the strings
    // and leave them dangling.
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of this and other children; the dup2 copies at 1 and 2
    // do not carry the flag. On failure m_pid stays -1, and started() reports it.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // The child starts with default signal handling whatever the test runner set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (posix_spawnp(&m_pid, args[0], &actions, &attr, args.data(), envp.data()) != 0) m_pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the pipes would never report a hang-up after the
    // child has gone.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
}

Process::~Process() {
    if (m_pid > 0 && !m_done) {
        kill(m_pid, SIGKILL);
        // Reaps the killed child so that no zombie stays behind.
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
    if (m_err >= 0) close(m_err);
}

void Process::Signal(int signal) {
    // After the exit is collected the system may give the pid to another process, so nothing is
    // sent then.
    if (m_pid > 0 && !m_done) kill(m_pid, signal);
}

void Process::Drain(int timeoutMs) {
    pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
        // A closed pipe with nothing left reports POLLHUP without POLLIN; the read then returns 0
        // and adds nothing.
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n > 0) (i == 0 ? m_outText : m_errText).append(buf, static_cast<size_t>(n));
    }
}

bool Process::Running() {
    if (m_pid <= 0 || m_done) return false;
    Drain(0);
    // This collects the exit for good, so the status is kept for a later Wait to report.
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_done = true;
    return !m_done;
}

const std::string& Process::Output(int timeoutMs) {
    if (m_pid > 0 && !m_done) Drain(timeoutMs);
    return m_outText;
}

Outcome Process::Wait(double seconds) {
    Outcome o;
    if (m_pid <= 0) return o;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int& status = m_status;
    while (!m_done) {
        Drain(10);
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_done = true;
            break;
        }
        // Checked after a drain and a waitpid, so even Wait(0) notices a child that has already
        // ended before it kills one.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_done = true;
            o.out = m_outText;
            o.err = m_errText;
            return o;
        }
    }
    // What is still in the pipes once it has gone.
    for (int i = 0; i < 100; ++i) {
        // Stops at the first round that adds nothing instead of waiting for end of file, which a
        // grandchild holding the pipe could delay.
        const size_t before = m_outText.size() + m_errText.size();
        Drain(0);
        if (m_outText.size() + m_errText.size() == before) break;
    }
    o.exited = true;
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    // A child ended by SIGTERM gives exited true, signal 15 and code still -1.
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    o.out = m_outText;
    o.err = m_errText;
    return o;
}

Outcome RunToEnd(std::vector<std::string> argv, const Process::Env& env, double seconds, const fs::path& cwd) {
    Process p(std::move(argv), env, cwd);
    return p.Wait(seconds);
}

bool WaitFor(double seconds, const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        // The condition is tried before the clock, so it runs at least once even with zero
        // seconds.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace apptest
