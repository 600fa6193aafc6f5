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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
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

// Reads the game's stderr until `until` or its end; returns the lines.
std::vector<std::string> ReadLines(int fd, std::chrono::steady_clock::time_point until) {
    std::vector<std::string> lines;
    std::string pending;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
            lines.push_back(pending.substr(0, nl));
    }
    return lines;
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

// Each run clears levels of one chapter upward from what is stored, one every few frames,
// and is killed at a random moment; the acknowledged clears ("progress saved") must be stored.
TEST_F(CrashSafety, EveryAcknowledgedClearSurvivesAKill) {
    std::mt19937 random(20270102);
    std::array<int32_t, 5> acknowledged{};
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int chapter = run % 5;
        const std::array<int32_t, 5> stored = StoredNormal(dir);
        for (int c = 0; c < 5; ++c) ASSERT_GE(stored[static_cast<size_t>(c)], acknowledged[static_cast<size_t>(c)]) << c;
        const fs::path script = dir / "clears.txt";
        {
            std::ofstream out(script);
            for (int level = stored[static_cast<size_t>(chapter)] + 1; level <= 100; ++level)
                out << "progress normal " << chapter + 1 << ' ' << level << "\nwait 0.05\n";
            out << "quit\n";
        }
        Game g = StartGame(dir, script);
        ASSERT_GT(g.pid, 0);
        const auto killAt = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 1500)(random));
        // The acknowledgement lines in order of the script: the n-th names level stored + n.
        int acks = 0;
        for (const std::string& line : ReadLines(g.err, killAt))
            if (line.find("progress saved") != std::string::npos) ++acks;
        Finish(g, true);
        if (acks > 0) acknowledged[static_cast<size_t>(chapter)] = stored[static_cast<size_t>(chapter)] + acks;
    }
    const std::array<int32_t, 5> stored = StoredNormal(dir);
    for (int c = 0; c < 5; ++c) EXPECT_GE(stored[static_cast<size_t>(c)], acknowledged[static_cast<size_t>(c)]) << c;
    EXPECT_GT(acknowledged[0] + acknowledged[1] + acknowledged[2] + acknowledged[3] + acknowledged[4], 0);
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
