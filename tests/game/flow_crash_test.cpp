// The game killed with SIGKILL at random moments while it records clears: every restart opens
// the store with every clear the game had acknowledged, and a second game on the same folder is
// refused without touching it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "_Scripts/Static.h"
#include "engine/storage/Prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Game {
    pid_t pid = -1;
    int err = -1;  // its stderr
};

Game StartGame(const fs::path& data, const fs::path& script) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("LANGUAGE=", 0) == 0 || v.rfind("LC_", 0) == 0 || v.rfind("LANG=", 0) == 0 ||
            v.rfind("XDG_DATA_HOME=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("LANG=C.UTF-8");
    env.push_back("XDG_DATA_HOME=" + data.string());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {QP_GAME_BINARY, "--headless", "--verbose", "--script", script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    Game g;
    if (posix_spawn(&g.pid, QP_GAME_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) g.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    g.err = pipeFds[0];
    return g;
}

// The next whole line of the game's stderr, waiting until `until`; nothing at its end or then.
std::optional<std::string> NextLine(int fd, std::chrono::steady_clock::time_point until, std::string& pending) {
    char buf[4096];
    for (;;) {
        if (const size_t nl = pending.find('\n'); nl != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        pending.append(buf, static_cast<size_t>(n));
    }
}

// Reads the game's stderr until `until` or its end; returns the lines.
std::vector<std::string> ReadLines(int fd, std::chrono::steady_clock::time_point until) {
    std::vector<std::string> lines;
    std::string pending;
    while (auto line = NextLine(fd, until, pending)) lines.push_back(std::move(*line));
    return lines;
}

// Reads the game's stderr until `acks` acknowledgements have come, its end, or `until`; returns
// how many came.
int ReadAcks(int fd, int acks, std::chrono::steady_clock::time_point until, std::string& pending) {
    int seen = 0;
    while (seen < acks) {
        const auto line = NextLine(fd, until, pending);
        if (!line) break;
        seen += line->find("progress saved") != std::string::npos;
    }
    return seen;
}

int Finish(Game& g, bool kill) {
    if (kill) ::kill(g.pid, SIGKILL);
    int status = 0;
    while (::waitpid(g.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(g.err);
    return status;
}

std::array<int32_t, 5> StoredNormal(const fs::path& data) {
    engine::PlayerPrefs::Close();
    EXPECT_TRUE(engine::PlayerPrefs::Open(data / "quorrel-pipkin" / "prefs.db"));
    Static::ResetToInitialValues();
    Static::LoadUserData();
    engine::PlayerPrefs::Close();
    return Static::s_mode1LastLevel;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qp-crash-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// Each run clears up to 20 levels of one chapter upward from what is stored, one every few
// frames, then idles; it is killed at a random moment: during start-up (the store opening, the
// record read), or a random few microseconds after a random number of clears were acknowledged,
// while it goes on saving. Every clear acknowledged before the kill ("progress saved", also the
// lines still in the pipe) must be stored.
TEST_F(CrashSafety, EveryAcknowledgedClearSurvivesAKill) {
    std::mt19937 random(20270102);
    std::array<int32_t, 5> acknowledged{};
    constexpr int kRuns = 20, kClearsPerRun = 20;
    int killedRunning = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int chapter = run % 5;
        const std::array<int32_t, 5> stored = StoredNormal(dir);
        for (int c = 0; c < 5; ++c) ASSERT_GE(stored[static_cast<size_t>(c)], acknowledged[static_cast<size_t>(c)]) << c;
        const fs::path script = dir / "clears.txt";
        const int first = stored[static_cast<size_t>(chapter)] + 1;
        const int clears = std::min(kClearsPerRun, 101 - first);
        {
            std::ofstream out(script);
            for (int level = first; level < first + clears; ++level)
                out << "progress normal " << chapter + 1 << ' ' << level << "\nwait 0.05\n";
            out << "wait 100000\nquit\n";  // alive until the kill
        }
        Game g = StartGame(dir, script);
        ASSERT_GT(g.pid, 0);
        // One run in five dies in its start-up.
        const int waitFor = std::min(clears, std::uniform_int_distribution<int>(-4, kClearsPerRun)(random));
        std::string pending;
        int acks = waitFor > 0 ? ReadAcks(g.err, waitFor, std::chrono::steady_clock::now() + std::chrono::seconds(60), pending) : 0;
        const int sleepUs = waitFor > 0 ? std::uniform_int_distribution<int>(0, 2000)(random)
                                        : std::uniform_int_distribution<int>(0, 60000)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(sleepUs));
        ::kill(g.pid, SIGKILL);
        // What it wrote before it died is still in the pipe, and acknowledged as well.
        acks += ReadAcks(g.err, std::numeric_limits<int>::max(), std::chrono::steady_clock::now() + std::chrono::seconds(10),
                         pending);
        const int status = Finish(g, false);
        killedRunning += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (acks > 0) acknowledged[static_cast<size_t>(chapter)] = stored[static_cast<size_t>(chapter)] + acks;
    }
    const std::array<int32_t, 5> stored = StoredNormal(dir);
    for (int c = 0; c < 5; ++c) EXPECT_GE(stored[static_cast<size_t>(c)], acknowledged[static_cast<size_t>(c)]) << c;
    EXPECT_GT(acknowledged[0] + acknowledged[1] + acknowledged[2] + acknowledged[3] + acknowledged[4], 0);
    EXPECT_EQ(killedRunning, kRuns);  // every kill landed in a live run
}

TEST_F(CrashSafety, ASecondGameOnTheSameFolderIsRefusedAndTheFirstKeepsItsProgress) {
    const fs::path script = dir / "hold.txt";
    std::ofstream(script) << "progress normal 1 7\nwait 100000\ntap 1 1\n";
    Game first = StartGame(dir, script);
    ASSERT_GT(first.pid, 0);
    bool saved = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!saved && std::chrono::steady_clock::now() < until)
        for (const std::string& line : ReadLines(first.err, std::chrono::steady_clock::now() + std::chrono::milliseconds(200)))
            saved = saved || line.find("progress saved") != std::string::npos;
    ASSERT_TRUE(saved);
    const fs::path db = dir / "quorrel-pipkin" / "prefs.db";
    const auto before = fs::last_write_time(db);

    const fs::path other = dir / "other.txt";
    std::ofstream(other) << "progress normal 1 1\nquit\n";
    Game second = StartGame(dir, other);
    std::vector<std::string> lines = ReadLines(second.err, std::chrono::steady_clock::now() + std::chrono::seconds(20));
    const int status = Finish(second, false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("another game is running on the data folder"), std::string::npos) << lines[0];
    EXPECT_EQ(fs::last_write_time(db), before);

    Finish(first, true);
    EXPECT_EQ(StoredNormal(dir)[0], 7);
}

}  // namespace
