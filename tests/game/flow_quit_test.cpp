// The game itself, run twice under --script on one data folder: the first run turns the music
// off in the settings and quits through the exit popup; the second finds the music still off.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "_Scripts/_Global/GameData.h"
#include "engine/storage/Prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game headless on `script` with `data` as its data home; its exit status, -1 if it
// did not exit by itself.
int RunGame(const fs::path& data, const fs::path& script) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // A locale outside Korea and the EU, so no consent popup stands in the way.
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
    std::vector<std::string> args = {QP_GAME_BINARY, "--headless", "--script", script.string(), "--frames", "60"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, QP_GAME_BINARY, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Points of the 750 x 1334 screen: the title's gear, the settings' music switch and close, the
// exit popup's quit.
constexpr const char* kToSettings = "tap 70 75\nwait 0.8\n";
constexpr const char* kMusicAndClose = "tap 245 357\nwait 0.3\ntap 651 202\nwait 0.8\n";
constexpr const char* kQuit = "back\nwait 0.8\ntap 500 867\n";

int StoredSound(const fs::path& data) {
    engine::PlayerPrefs::Close();
    EXPECT_TRUE(engine::PlayerPrefs::Open(data / "quorrel-pipkin" / "prefs.db"));
    const int value = engine::PlayerPrefs::GetInt(GameData::PrefKey::IsSound, -1);
    engine::PlayerPrefs::Close();
    return value;
}

TEST(QuitAndRestart, TheMusicTurnedOffBeforeQuittingIsStillOffAtTheNextStart) {
    const fs::path dir = fs::temp_directory_path() / ("qp-quit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path late = dir / "late.png";
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    // A fresh store: the daily bonus and the watched-ad ladder first, each sent off by back. The
    // lines after the quit never run when the quit ends the game.
    const fs::path first = write("first.txt", std::string("at 3.0 back\nat 6.2 back\nat 7.5\n") + kToSettings +
                                                  kMusicAndClose + kQuit + "wait 3\nscreenshot " + late.string() + "\n");
    ASSERT_EQ(RunGame(dir / "data", first), 0);
    EXPECT_FALSE(fs::exists(late));
    EXPECT_EQ(StoredSound(dir / "data"), 0);

    // The second start shows the music off: the same tap now turns it back on.
    const fs::path second = write("second.txt", std::string("at 4.0\n") + kToSettings + kMusicAndClose + kQuit +
                                                    "wait 3\nscreenshot " + late.string() + "\n");
    ASSERT_EQ(RunGame(dir / "data", second), 0);
    EXPECT_FALSE(fs::exists(late));
    EXPECT_EQ(StoredSound(dir / "data"), 1);
    fs::remove_all(dir);
}

}  // namespace
