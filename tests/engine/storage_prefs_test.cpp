// PlayerPrefs: typed values, persistence, survival of a killed writer, damaged files.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Drives PlayerPrefs against a real prefs.db in a scratch folder and reopens it to tell what
// reached the disk from what was only in memory. The store is static and shared by the whole
// process, so the fixture closes it before and after each test and points the persistent data path
// at the scratch folder. One test forks a writer and kills it. The DamagedPrefsTest cases plant a
// bad file first, then go through one shared check that a fresh store replaced it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qp-prefs-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
        // A store opened without an explicit path lands in this folder, not in the user's own
        // data.
        Application::SetPersistentDataPath(m_dir);
        PlayerPrefs::Close();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path File() const { return m_dir / "prefs.db"; }
    // Closing first forces later reads to come from the file. A failed ASSERT here leaves only
    // this helper; the calling test carries on with its remaining checks.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(File()));
    }
    // rfind with position 0 matches only at the start of the name. A log kept aside under the same
    // prefix would count as well, so a size of 1 means a single file was moved.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }

    fs::path m_dir;
};

TEST_F(PrefsTest, OpensTheDataFolderFileOnFirstUse) {
    // There is no Open call on purpose: this SetInt has to open the store itself.
    PlayerPrefs::SetInt("level", 3);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::FilePath(), File());
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PrefsTest, TypedValuesPersistAndMismatchedTypesReadAsDefault) {
    // Six non-ASCII bytes, a NUL and "end" make 10. The length must be given, or the text would
    // end at the NUL and the test would no longer cover it.
    const std::string text("\xEA\xB3\xA0\xEC\x96\x91\0end", 10);
    // Serves as both key and value; the quote would end an SQL literal if either were pasted into
    // a statement instead of bound.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetInt("int", -7);
    PlayerPrefs::SetInt("min", std::numeric_limits<int32_t>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int32_t>::max());
    PlayerPrefs::SetFloat("float", 2.5f);
    // Rounds to the smallest subnormal float, which would read back as 0 if it were flushed on the
    // way.
    PlayerPrefs::SetFloat("tiny", 1e-45f);
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("text", text);
    PlayerPrefs::SetString(hostile, hostile);
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString("empty", "");

    // The Reopen at the end of the body makes the second pass read from the file; the one after
    // the second pass has no further effect on the checks.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "from memory" : "after reopening");
        EXPECT_EQ(PlayerPrefs::GetInt("int"), -7);
        EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(PlayerPrefs::GetFloat("float"), 2.5f);
        EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-45f);
        EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
        // NaN is unequal to itself, so EXPECT_EQ could not pass here.
        EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
        EXPECT_EQ(PlayerPrefs::GetString("text"), text);
        EXPECT_EQ(PlayerPrefs::GetString(hostile), hostile);
        EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
        EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
        // A stored empty string is a value, so the default must not replace it.
        EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");

        // No conversion between types: "int" holds -7, yet reading it as a float gives the
        // caller's 9.5, not -7.0.
        EXPECT_EQ(PlayerPrefs::GetFloat("int", 9.5f), 9.5f);
        EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("float", 3), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("text", 4), 4);
        EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
        EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
        EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
        Reopen();
    }
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "now text");
    Reopen();
    // A key holds one value, not one per type: the earlier 1 is gone, so the integer read falls
    // back to -1.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "now text");
}

TEST_F(PrefsTest, DeletesPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::Save();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

// A child process writes k0, k1, ... and reports each index once SetInt has returned. It
// is killed mid-run; every reported key must be in the file.
TEST_F(PrefsTest, AcknowledgedValuesSurviveSigkill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // SetUp closed the store before the fork, so the child opens its own connection; an SQLite
        // connection must not be carried across a fork.
        PlayerPrefs::Open(File());
        for (int32_t i = 0; i < 1000000; ++i) {
            PlayerPrefs::SetInt("k" + std::to_string(i), i * 7);
            // Sent only after SetInt returns, which makes the index an acknowledgement. Pipe
            // writes this small are atomic, so the parent never sees part of an index from a live
            // writer.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(fds[1]);

    // Starting at -1 makes the first expected index 0; each later one must follow without a gap.
    int32_t last = -1;
    bool killed = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;  // the child stalled: fail below rather than hang
        int32_t index;
        const ssize_t n = ::read(fds[0], &index, sizeof index);
        if (n != sizeof index) break;  // end of the pipe after the kill
        EXPECT_EQ(index, last + 1);
        last = index;
        // By index 300 the child has acknowledged 301 values and is still far from the end of its
        // loop, so the kill lands while it is writing.
        if (!killed && last >= 300) {
            ::kill(child, SIGKILL);
            killed = true;  // keep reading: acknowledgements already in the pipe count too
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(killed);
    // Rules out a child that ended by itself, through a failed pipe write or by finishing the
    // loop.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    for (int32_t i = 0; i <= last; ++i) ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(i), -1), i * 7) << i;
    // At most the one write in flight at the kill is there without an acknowledgement.
    EXPECT_FALSE(PlayerPrefs::HasKey("k" + std::to_string(last + 2)));
}

class DamagedPrefsTest : public PrefsTest {
protected:
    // Expects the damaged file to be at File() already and the store to be closed. The final write
    // and Reopen show that the replacement is a working file and not just values held in memory.
    void ExpectFreshStoreAfterDamage(const std::string& kind) {
        SCOPED_TRACE(kind);
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(File()));
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(PlayerPrefs::HasKey("old"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
        EXPECT_EQ(DamagedCopies().size(), 1u);
        PlayerPrefs::SetInt("new", 42);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("new"), 42);
    }
};

TEST_F(DamagedPrefsTest, GarbageFileIsMovedAside) {
    std::string garbage;
    // A repeatable pattern: i = 0, 1, 2 give 7, 138, 13. As 131 is odd, each run of 256 bytes
    // holds every byte value once.
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) & 0xFF);
    std::ofstream(File(), std::ios::binary) << garbage;
    ExpectFreshStoreAfterDamage("garbage");
    std::ifstream in(DamagedCopies().at(0), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(DamagedPrefsTest, ForeignTableIsMovedAside) {
    sqlite3* db = nullptr;
    // Builds a valid SQLite file whose prefs table has only a name column, so the damage lies in
    // the table's layout and not in the file format.
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('old')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ExpectFreshStoreAfterDamage("foreign table");
}

TEST_F(DamagedPrefsTest, CorruptPagesAreMovedAside) {
    PlayerPrefs::Open(File());
    // 400 values of 100 bytes are 40000 bytes of text, enough to take the file past the size
    // asserted below.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("old" + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::Close();
    ASSERT_GT(fs::file_size(File()), 16384u);
    {
        // Opening for both reading and writing keeps the existing contents; an output-only stream
        // would truncate the file.
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites bytes 4096 to 12287. The SQLite header at the start survives, so the file
        // still looks like a database, and the size stays the same because the file is larger than
        // 16384 bytes.
        f.seekp(4096);
        const std::string junk(8192, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    ExpectFreshStoreAfterDamage("corrupt pages");
}

TEST_F(PrefsTest, UnusableLocationKeepsValuesInMemory) {
    const fs::path folderInTheWay = m_dir / "taken";
    fs::create_directories(folderInTheWay);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(folderInTheWay));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "memory"));
    EXPECT_TRUE(fs::is_directory(folderInTheWay));  // not mistaken for a damaged file
    EXPECT_TRUE(DamagedCopies().empty());
    PlayerPrefs::SetInt("session", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("session"), 5);
}

}  // namespace
}  // namespace engine
