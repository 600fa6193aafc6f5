// The game as a desktop program: no display, stop signals for every kind of run, and an install
// that plays with the source tree out of reach.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_run.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class GameRunTest : public ::testing::Test {
protected:
    Process::Env Env() const {
        return {{"XDG_DATA_HOME", (m_home.path() / "data").string()},
                {"XDG_STATE_HOME", (m_home.path() / "state").string()},
                {"HOME", m_home.path().string()},
                {"QP_ASSETS_DIR", std::nullopt},
                {"SDL_AUDIODRIVER", "dummy"},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"DISPLAY", std::nullopt},
                {"WAYLAND_DISPLAY", std::nullopt}};
    }
    fs::path Store() const { return m_home.path() / "data/quorrel-pipkin/prefs.db"; }
    fs::path Wal() const { return m_home.path() / "data/quorrel-pipkin/prefs.db-wal"; }
    std::string Log() const {
        std::ifstream in(m_home.path() / "state/quorrel-pipkin/quorrel-pipkin.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder m_home;
};

TEST_F(GameRunTest, NoDisplayIsOneLineAndANonZeroExit) {
    for (const char* display : {"", ":9999"}) {  // none named, and one that is not there
        SCOPED_TRACE(display);
        Process::Env env = Env();
        if (*display) env["DISPLAY"] = display;
        const Outcome o = RunToEnd({GameExe().string()}, env, 2.0, m_home.path());
        ASSERT_TRUE(o.exited) << "still running after 2 s";
        EXPECT_NE(o.code, 0);
        EXPECT_EQ(o.err, "quorrel-pipkin: no display; use --headless for a run without one\n");
        EXPECT_FALSE(fs::exists(Store())) << "the store was opened for a run that cannot play";
    }
}

// An X server of the test's own, on a free display number.
class Xvfb {
public:
    Xvfb() {
        const char* found = nullptr;
        for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
            if (fs::exists(path)) found = path;
        if (!found) return;
        m_server = std::make_unique<Process>(
            std::vector<std::string>{found, "-displayfd", "1", "-screen", "0", "800x1400x24", "-nolisten", "tcp"},
            Process::Env{});
        WaitFor(10, [&] { return m_server->Output(20).find('\n') != std::string::npos; });
        const std::string out = m_server->Output();
        if (out.find('\n') != std::string::npos) m_display = ":" + out.substr(0, out.find('\n'));
    }
    ~Xvfb() {
        if (m_server) m_server->Signal(SIGTERM);
    }
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<Process> m_server;
    std::string m_display;
};

// Each kind of run, stopped by SIGTERM or SIGINT once the store is open: it ends within 2 s
// through its quit, the store closed (its write-ahead log folded back and gone).
TEST_F(GameRunTest, StopSignalsEndEveryKindOfRunWithTheStoreClosed) {
    struct Kind {
        const char* name;
        std::vector<std::string> args;
        bool window;
        int signal;
    };
    const std::vector<Kind> kinds = {
        {"headless frames", {"--headless", "--frames", "10000000"}, false, SIGTERM},
        {"headless real time", {"--headless", "--realtime"}, false, SIGTERM},
        {"headless real time, Ctrl-C", {"--headless", "--realtime"}, false, SIGINT},
        {"window", {}, true, SIGTERM},
        {"window, Ctrl-C", {}, true, SIGINT},
    };
    std::unique_ptr<Xvfb> x;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        SCOPED_TRACE(k.args.empty() ? "(window)" : k.args.back());
        Process::Env env = Env();
        if (k.window) {
            if (!x) x = std::make_unique<Xvfb>();
            if (x->display().empty()) {
                ADD_FAILURE() << "no Xvfb to open a window on (scripts/setup.sh installs it)";
                continue;
            }
            env["DISPLAY"] = x->display();
        }
        std::error_code ec;
        fs::remove_all(m_home.path() / "data", ec);
        std::vector<std::string> argv{GameExe().string()};
        argv.insert(argv.end(), k.args.begin(), k.args.end());
        Process game(argv, env, m_home.path());
        ASSERT_TRUE(game.started());
        // Running and playing: the store is open once its file is there (a moment more lets the
        // start-up's writes go in).
        ASSERT_TRUE(WaitFor(60, [&] { return fs::exists(Store()) || !game.Running(); })) << Log();
        ASSERT_TRUE(game.Running()) << game.Wait(0).err << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        game.Signal(k.signal);
        // 2 s on a quiet machine (about 0.2 s is usual); the margin is for a machine shared with
        // other builds: a signal that is not acted on never ends the run at all.
        const Outcome o = game.Wait(5.0);
        ASSERT_TRUE(o.exited) << "still running 5 s after the signal";
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.signal, 0);
        EXPECT_TRUE(fs::exists(Store()));
        EXPECT_FALSE(fs::exists(Wal())) << "the store was left open";
    }
}

// Installs into a temporary prefix, moves the prefix, hides the build and source trees under
// empty folders (in a mount namespace of its own, where the system allows one) and plays the installed game to its
// title: the same picture as from the checkout, and no missing file in its log.
TEST_F(GameRunTest, InstalledGameRunsWithoutTheSourceTree) {
    TempFolder work;
    const fs::path prefix = work.path() / "prefix";
    const Outcome install = RunToEnd({CMakeCommand(), "--install", BuildDir().string(), "--prefix", prefix.string()}, {}, 300);
    ASSERT_TRUE(install.exited);
    ASSERT_EQ(install.code, 0) << install.err;
    const fs::path moved = work.path() / "moved";
    fs::rename(prefix, moved);
    const std::string id = "org.quorrelpipkin.QuorrelPipkin";
    for (const char* file : {"bin/quorrel-pipkin", "bin/mapserver", "bin/levelpress", "share/quorrel-pipkin/settings/Define.json",
                             "share/quorrel-pipkin/Resources/Maps/N_00000.txt", "share/quorrel-pipkin/sounds/Button.wav",
                             "share/quorrel-pipkin/art/cat_face_0.svg"})
        EXPECT_TRUE(fs::is_regular_file(moved / file)) << file;
    for (const std::string& file : {"share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
                                    "share/icons/hicolor/scalable/apps/" + id + ".svg"})
        EXPECT_TRUE(fs::is_regular_file(moved / file)) << file;
    size_t recipes = 0, sounds = 0;
    for (const auto& e : fs::directory_iterator(SourceDir() / "assets/sounds")) recipes += e.path().extension() == ".json";
    for (const auto& e : fs::directory_iterator(moved / "share/quorrel-pipkin/sounds")) sounds += e.path().extension() == ".wav";
    EXPECT_EQ(sounds, recipes);

    const std::vector<std::string> play = {"--headless", "--frames", "400", "--screenshot"};
    std::vector<std::string> hidden = {"unshare", "-rm", "sh", "-c",
                                       "mount -t tmpfs none \"$2\" && mount -t tmpfs none \"$1\" && shift 2 && exec \"$@\"",
                                       "sh", SourceDir().string(), BuildDir().string(), (moved / "bin/quorrel-pipkin").string()};
    for (const auto& a : play) hidden.push_back(a);
    hidden.push_back((work.path() / "installed.png").string());
    Outcome o = RunToEnd(hidden, Env(), 120, work.path());
    ASSERT_TRUE(o.exited);
    if (o.code != 0 && o.err.rfind("unshare:", 0) == 0) {
        // No user namespaces here: the moved prefix alone, with nothing of the build named.
        std::vector<std::string> plain = {(moved / "bin/quorrel-pipkin").string()};
        for (const auto& a : play) plain.push_back(a);
        plain.push_back((work.path() / "installed.png").string());
        o = RunToEnd(plain, Env(), 120, work.path());
        ASSERT_TRUE(o.exited);
    }
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const std::string installedLog = Log();
    EXPECT_NE(installedLog.find("[info] log opened"), std::string::npos);
    EXPECT_EQ(installedLog.find("[warning]"), std::string::npos) << installedLog;

    // The checkout's picture of the same moment.
    fs::remove_all(m_home.path() / "data");
    std::vector<std::string> local = {GameExe().string()};
    for (const auto& a : play) local.push_back(a);
    local.push_back((work.path() / "checkout.png").string());
    const Outcome c = RunToEnd(local, Env(), 120, work.path());
    ASSERT_EQ(c.code, 0) << c.err;

    SDL_Surface* a = IMG_Load((work.path() / "installed.png").c_str());
    SDL_Surface* b = IMG_Load((work.path() / "checkout.png").c_str());
    ASSERT_TRUE(a && b);
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(ca && cb);
    ASSERT_EQ(ca->w, cb->w);
    ASSERT_EQ(ca->h, cb->h);
    // Sparkles turn at random; anything missing (art, fonts, levels) changes far more.
    size_t differing = 0;
    const size_t pixels = static_cast<size_t>(ca->w) * static_cast<size_t>(ca->h);
    for (int y = 0; y < ca->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
        const auto* rb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < ca->w * 4; x += 4) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(ra[x + ch] - rb[x + ch]));
            differing += d > 24;
        }
    }
    EXPECT_LT(differing, pixels / 50) << differing << " of " << pixels << " pixels differ";
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

}  // namespace
}  // namespace apptest
