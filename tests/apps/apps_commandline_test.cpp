// The three executables' command lines: what each accepts, what it refuses and how it says so.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app_run.h"

namespace apptest {
namespace {

// Runs each executable with tables of arguments and compares its exit code and both output streams
// with what the table expects. A test passes its rows to Check, which starts one process per row
// through RunToEnd, inside the fixture's temporary folder and with its environment. In these
// tables a refused command line exits with 2 and explains itself on stderr only, while help and
// version exit with 0 and write to stdout only. The last test covers missing game data, which
// exits with 1.
struct Case {
    // Without the program name, which Check puts in front.
    std::vector<std::string> args;
    int code;
    const char* stdoutHas;  // nullptr: stdout stays empty
    const char* stderrHas;  // nullptr: stderr stays empty
};

class CommandLineTest : public ::testing::Test {
protected:
    // Data and state go under the temporary folder, so a run neither reads nor changes the user's
    // own. An inherited QP_ASSETS_DIR is removed, since it would change where the programs look
    // for game data.
    Process::Env Env() const {
        return {{"XDG_DATA_HOME", (m_home.path() / "data").string()},
                {"XDG_STATE_HOME", (m_home.path() / "state").string()},
                {"QP_ASSETS_DIR", std::nullopt},
                {"SDL_AUDIODRIVER", "dummy"}};
    }
    void Check(const std::filesystem::path& exe, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::vector<std::string> argv{exe.string()};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            std::string shown;
            // The quotes make an empty argument visible in a failure message, as in '--db' ''.
            for (const auto& a : c.args) shown += "'" + a + "' ";
            SCOPED_TRACE(exe.filename().string() + " " + shown);
            // The temporary folder is also the working folder, which is how a bare name such as
            // bad.txt is found.
            const Outcome o = RunToEnd(argv, Env(), 60, m_home.path());
            // Leaves Check at the first run that does not end, so the remaining rows are not
            // tried; a wrong code or text only records a failure and goes on.
            ASSERT_TRUE(o.exited);
            EXPECT_EQ(o.code, c.code) << o.err;
            if (c.stdoutHas) EXPECT_NE(o.out.find(c.stdoutHas), std::string::npos) << o.out;
            else EXPECT_EQ(o.out, "");
            if (c.stderrHas) EXPECT_NE(o.err.find(c.stderrHas), std::string::npos) << o.err;
            else EXPECT_EQ(o.err, "");
        }
    }
    // Googletest builds a new fixture for each test, so the folder is shared by the rows of one
    // test but not between tests.
    TempFolder m_home;
};

const std::string kVersion = QP_VERSION;

TEST_F(CommandLineTest, Game) {
    {
        std::ofstream bad(m_home.path() / "bad.txt");
        bad << "tap 10 20\nbogus 3\n";
    }
    // The c_str() pointers in the version rows point into temporary strings. Those live until the
    // whole Check call ends, so the table must stay inside the call; stored in a variable first,
    // it would hold dangling pointers. The size rows sit just outside the limits: 63 is one below
    // 64, and 8193 one above 8192.
    Check(GameExe(), {
        {{"--help"}, 0, "Usage: quorrel-pipkin [OPTIONS]", nullptr},
        {{"-h"}, 0, "--headless", nullptr},
        {{"--version"}, 0, ("quorrel-pipkin " + kVersion + "\n").c_str(), nullptr},
        {{"--headless", "--frames", "-1"}, 2, nullptr, "quorrel-pipkin: --frames: Value -1 not in range 1 to 10000000"},
        {{"--headless", "--frames", "0"}, 2, nullptr, "Value 0 not in range 1 to 10000000"},
        {{"--headless", "--frames", "abc"}, 2, nullptr, "Value abc not in range 1 to 10000000"},
        {{"--headless", "--frames", "10000001"}, 2, nullptr, "not in range 1 to 10000000"},
        {{"--headless", "--frames", "99999999999999999999"}, 2, nullptr, "not in range 1 to 10000000"},
        {{"--headless", "--frames", "12.5"}, 2, nullptr, "Value 12.5 not in range"},
        {{"--headless", "--frames", "+7"}, 2, nullptr, "Value +7 not in range"},
        {{"--headless", "--frames"}, 2, nullptr, "--frames"},
        {{"--frames", "5"}, 2, nullptr, "--frames requires --headless"},
        {{"--screenshot", "shot.png"}, 2, nullptr, "--screenshot requires --headless"},
        {{"--realtime"}, 2, nullptr, "--realtime requires --headless"},
        {{"--headless", "--size", "63x100"}, 2, nullptr, "'63x100' is not WxH with each side 64 to 8192"},
        {{"--headless", "--size", "100x8193"}, 2, nullptr, "each side 64 to 8192"},
        {{"--headless", "--size", "100x100px"}, 2, nullptr, "'100x100px' is not WxH"},
        {{"--log-level", "debug"}, 2, nullptr, "--log-level: debug not in {info,warning,error}"},
        {{"--log-level", "info", "--verbose"}, 2, nullptr, "excludes"},
        {{"--script", "no-such-script.txt"}, 2, nullptr, "--script: File does not exist: no-such-script.txt"},
        {{"--headless", "--script", "bad.txt"}, 2, nullptr, "quorrel-pipkin: bad.txt:2: unknown command 'bogus'"},
        {{"--bogus"}, 2, nullptr, "The following argument was not expected: --bogus"},
        {{"stray"}, 2, nullptr, "not expected: stray"},
        // A good run: the console stays quiet unless asked for the log.
        {{"--headless", "--frames", "3", "--size", "64x64"}, 0, nullptr, nullptr},
        {{"--headless", "--frames", "3", "--size", "64x64", "--log-level", "info"}, 0, nullptr, "[info] "},
    });
}

TEST_F(CommandLineTest, MapServer) {
    // The twenty-digit numbers do not fit in 64 bits, so they must be refused as out of range
    // rather than wrap into a valid value. The top of the --next-id range, 9223372036854775807, is
    // the largest signed 64-bit number.
    Check(MapServerExe(), {
        {{"--help"}, 0, "Usage: mapserver [OPTIONS]", nullptr},
        {{"--version"}, 0, ("mapserver " + kVersion + "\n").c_str(), nullptr},
        {{"--port", "65536"}, 2, nullptr, "mapserver: --port: Value 65536 not in range 0 to 65535"},
        {{"--port", "-1"}, 2, nullptr, "Value -1 not in range 0 to 65535"},
        {{"--port", "80x"}, 2, nullptr, "Value 80x not in range"},
        {{"--port", "99999999999999999999"}, 2, nullptr, "not in range 0 to 65535"},
        {{"--next-id", "-5"}, 2, nullptr, "--next-id: Value -5 not in range 0 to"},
        {{"--next-id", "99999999999999999999"}, 2, nullptr, "Value 99999999999999999999 not in range 0 to 9223372036854775807"},
        {{"--db", ""}, 2, nullptr, "--db: an empty file name"},
        {{"--bind", ""}, 2, nullptr, "--bind: an empty address"},
        {{"--port"}, 2, nullptr, "--port"},
        {{"--headless"}, 2, nullptr, "not expected: --headless"},
        {{"--log-level", "loud"}, 2, nullptr, "loud not in {info,warning,error}"},
    });
}

TEST_F(CommandLineTest, LevelPress) {
    // 4294967296 is 2^32, one more than the largest unsigned 32-bit seed. --frames is an option of
    // the game, so it must be unknown here.
    Check(LevelPressExe(), {
        {{"--help"}, 0, "Usage: levelpress [OPTIONS]", nullptr},
        {{"--version"}, 0, ("levelpress " + kVersion + "\n").c_str(), nullptr},
        {{"--seed", "-1"}, 2, nullptr, "levelpress: --seed: Value -1 not in range 0 to 4294967295"},
        {{"--seed", "4294967296"}, 2, nullptr, "not in range 0 to 4294967295"},
        {{"--seed", "seven"}, 2, nullptr, "Value seven not in range"},
        {{"--assets"}, 2, nullptr, "--assets"},
        {{"--frames", "3"}, 2, nullptr, "not expected"},
    });
}

TEST_F(CommandLineTest, MissingDataIsOneFatalLine) {
    // Never created, so the programs are pointed at a folder that does not exist.
    const std::string missing = (m_home.path() / "nowhere").string();
    for (const auto& [exe, args] : std::vector<std::pair<std::filesystem::path, std::vector<std::string>>>{
             {GameExe(), {"--headless", "--frames", "3"}}, {LevelPressExe(), {}}}) {
        SCOPED_TRACE(exe.filename().string());
        Process::Env env = Env();
        // Replaces the entry that Env() uses to remove the variable.
        env["QP_ASSETS_DIR"] = missing;
        std::vector<std::string> argv{exe.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        const Outcome o = RunToEnd(argv, env, 30, m_home.path());
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.code, 1);
        // Compares the whole of stderr, so a second line or a log prefix would fail the test too.
        EXPECT_EQ(o.err, exe.filename().string() + ": no game data in " + missing + " (from QP_ASSETS_DIR)\n");
    }
}

}  // namespace
}  // namespace apptest
