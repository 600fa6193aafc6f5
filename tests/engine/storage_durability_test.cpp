// The preferences store at quit, focus loss, after damage to its files, and on a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StoreCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Files of this process may grow no larger than `bytes` while it lives; the write that would
// fails with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit tight = m_old;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit m_old{};
};

class StoreDurability : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qp-durable-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
        PlayerPrefs::Close();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path File() const { return m_dir / "prefs.db"; }
    fs::path Wal() const { return m_dir / "prefs.db-wal"; }
    void Fill(int count) {
        ASSERT_TRUE(PlayerPrefs::Open(File()));
        for (int i = 0; i < count; ++i) ASSERT_TRUE(PlayerPrefs::SetInt("clear" + std::to_string(i), i + 1));
    }
    void ExpectAll(int count) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(PlayerPrefs::GetInt("clear" + std::to_string(i), -1), i + 1) << i;
    }
    // The main file copied on its own, opened somewhere else.
    void OpenCopyOfMainFileAlone() {
        const fs::path other = m_dir / "copy";
        fs::create_directories(other);
        fs::copy_file(File(), other / "prefs.db");
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(other / "prefs.db"));
    }
    std::set<std::string> Names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(m_dir)) out.insert(e.path().filename().string());
        return out;
    }

    fs::path m_dir;
};

TEST_F(StoreDurability, AfterAQuitTheMainFileAloneHoldsEveryValueAndTheStoreOpensAgain) {
    Fill(50);
    ASSERT_TRUE(fs::exists(Wal()));  // while running, the values sit in the log
    Player::NotifyQuit();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(fs::exists(Wal()));
    // A value set after the quit opens the same file again.
    EXPECT_TRUE(PlayerPrefs::SetInt("late", 7));
    EXPECT_EQ(PlayerPrefs::FilePath(), File());
    ASSERT_TRUE(PlayerPrefs::Release());
    OpenCopyOfMainFileAlone();
    ExpectAll(50);
    EXPECT_EQ(PlayerPrefs::GetInt("late"), 7);
}

TEST_F(StoreDurability, AFocusLossFoldsTheLogBackIntoTheMainFile) {
    Fill(50);
    Player::InjectFocus(false);
    Player::Step();
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    OpenCopyOfMainFileAlone();
    ExpectAll(50);
}

// Each damage found at open is logged as an error, the main file and its log are kept aside
// together, and a fresh store starts.
TEST_F(StoreDurability, DamageAtOpenKeepsBothFilesAsideWithAnError) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& main, const fs::path& log);
    };
    const Case cases[] = {
        {"log garbage",
         [](const fs::path&, const fs::path& log) {
             std::string junk(fs::file_size(log), '\0');
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xFF);
             Write(log, junk);
         }},
        {"log cut in half",
         [](const fs::path&, const fs::path& log) { fs::resize_file(log, fs::file_size(log) / 2 + 5); }},
        {"main file cut to 0", [](const fs::path& main, const fs::path&) { fs::resize_file(main, 0); }},
        {"main file garbage",
         [](const fs::path& main, const fs::path&) { Write(main, std::string(fs::file_size(main), '\x5A')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        Fill(30);
        // A snapshot of the running store's files, as a kill would leave them.
        const fs::path main = m_dir / "snap.db", log = m_dir / "snap.db-wal";
        fs::copy_file(File(), main);
        fs::copy_file(Wal(), log);
        fs::copy_file(m_dir / "prefs.db-shm", m_dir / "snap.db-shm");
        PlayerPrefs::Close();
        ASSERT_GT(fs::file_size(log), 0u);
        c.damage(main, log);
        const std::string mainBytes = Read(main), logBytes = Read(log);

        LogCapture capture;
        ASSERT_TRUE(PlayerPrefs::Open(main));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "damaged"));
        EXPECT_FALSE(PlayerPrefs::HasKey("clear0"));
        std::string asideMain, asideLog;
        for (const std::string& name : Names()) {
            if (name.rfind("snap.db.damaged-", 0) != 0) continue;
            if (name.size() > 4 && name.substr(name.size() - 4) == "-wal") asideLog = name;
            else asideMain = name;
        }
        ASSERT_FALSE(asideMain.empty());
        ASSERT_EQ(asideLog, asideMain + "-wal");  // kept together, under one name
        EXPECT_EQ(Read(m_dir / asideMain), mainBytes);
        EXPECT_EQ(Read(m_dir / asideLog), logBytes);
        EXPECT_TRUE(PlayerPrefs::SetInt("fresh", 1));
    }
}

// A log as the store leaves it, even when killed mid-write, is never taken for damage.
TEST_F(StoreDurability, LogsAWriterCanLeaveAreNotDamage) {
    Fill(40);
    const std::string log = Read(Wal());
    ASSERT_GT(log.size(), 32u);
    EXPECT_EQ(StoreCheck::FindLogDamage(log), "");
    EXPECT_EQ(StoreCheck::FindLogDamage(""), "");
    const std::string index = Read(m_dir / "prefs.db-shm");
    EXPECT_EQ(StoreCheck::FindLogDamage(log, index), "");
    // Stopped part-way through a header or a frame (killed, or the disk full).
    EXPECT_EQ(StoreCheck::FindLogDamage(log.substr(0, 20)), "");
    EXPECT_EQ(StoreCheck::FindLogDamage(log + std::string(24, '\x11'), index), "");
    EXPECT_EQ(StoreCheck::FindLogDamage(log + std::string(1000, '\x11'), index), "");
    // Not something a writer leaves.
    EXPECT_NE(StoreCheck::FindLogDamage("not a log at all"), "");
    EXPECT_NE(StoreCheck::FindLogDamage(log.substr(0, log.size() - 1000), index), "");
}

// A file-size limit stands in for a full disk: the commits fail, nothing stored is damaged,
// the failures are reported, and the first commit once there is room carries every value.
TEST_F(StoreDurability, AFullDiskKeepsEveryValueAndTheNextSaveCarriesThem) {
    Fill(10);
    ASSERT_TRUE(PlayerPrefs::Flush());  // the log starts empty, so its first write hits the limit
    {
        FileSizeLimit full(16);
        LogCapture capture;
        for (int i = 10; i < 20; ++i) EXPECT_FALSE(PlayerPrefs::SetInt("clear" + std::to_string(i), i + 1)) << i;
        EXPECT_FALSE(PlayerPrefs::DeleteKey("clear0"));
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::Flush());
        EXPECT_FALSE(PlayerPrefs::Release());
        EXPECT_TRUE(PlayerPrefs::IsOpen());  // still owed: not closed
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);  // logged once, not at every retry
    }
    // What was on disk before is intact: a copy of the files holds the first ten.
    const fs::path other = m_dir / "copy";
    fs::create_directories(other);
    fs::copy_file(File(), other / "prefs.db");
    if (fs::exists(Wal())) fs::copy_file(Wal(), other / "prefs.db-wal");
    EXPECT_TRUE(PlayerPrefs::Release());  // quit: the retry holds, and the store closes
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_FALSE(PlayerPrefs::HasKey("clear0"));
    for (int i = 1; i < 20; ++i) EXPECT_EQ(PlayerPrefs::GetInt("clear" + std::to_string(i), -1), i + 1) << i;
    // The copy taken during the failure holds the first ten as they were.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(other / "prefs.db"));
    ExpectAll(10);
    EXPECT_FALSE(PlayerPrefs::HasKey("clear10"));
}

}  // namespace
}  // namespace engine
