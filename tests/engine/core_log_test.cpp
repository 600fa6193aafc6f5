// The log file and the size-capped files under it: every level with its time, one roll-over, the console's threshold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, in which BoundedFile is tried directly and Log
// through its static interface. Log's settings belong to the process and not to the fixture, so
// they have to be put back after each test.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qp-log-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the writable buffer of a
        // string and not a constant.
        m_dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override {
        // The log file lives inside m_dir, so it is closed before the folder is removed.
        Log::CloseFile();
        Log::SetConsole(true);
        std::error_code ec;
        // With an error_code this overload reports failure without throwing, so a failed cleanup
        // does not fail the test.
        fs::remove_all(m_dir, ec);
    }
    // A missing file reads as empty text, the same as an empty one.
    std::string Read(const fs::path& file) const { return files::ReadAll(file).value_or(""); }
    fs::path m_dir;
};

TEST_F(LogFileTest, CapRollsOverOnceAndKeepsWholeLines) {
    const fs::path file = m_dir / "deep/folder/run.log";
    for (bool keepOpen : {true, false}) {
        SCOPED_TRACE(keepOpen ? "kept open" : "reopened");
        // Each mode begins without the folder, so the appends also show that missing parent
        // folders get created.
        fs::remove_all(m_dir / "deep");
        BoundedFile log(file, 100, keepOpen);
        const std::string line(30, 'a');  // 30 bytes a line: three fit under 100, the fourth rolls over
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(log.Append(line));
        EXPECT_EQ(fs::file_size(file), 90u);
        EXPECT_FALSE(fs::exists(log.previousPath()));
        // 90 + 30 = 120 would pass the cap of 100, so the three full lines move to the previous
        // file and this one begins a new file. The "b" tells it apart from them.
        ASSERT_TRUE(log.Append("b" + line.substr(1)));
        EXPECT_EQ(Read(log.previousPath()), line + line + line);
        EXPECT_EQ(Read(file), "b" + line.substr(1));
        // Many more lines: still two files, neither over the cap.
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(log.Append(line));
        EXPECT_LE(fs::file_size(file), 100u);
        EXPECT_LE(fs::file_size(log.previousPath()), 100u);
        // Counts every entry in the folder: the current file and the previous one, with older
        // contents dropped at each roll-over.
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 2);
        // A text larger than the cap is kept whole in a file of its own.
        const std::string big(250, 'z');
        ASSERT_TRUE(log.Append(big));
        EXPECT_EQ(Read(file), big);
    }
}

TEST_F(LogFileTest, AFileCapContinuesFromWhatIsAlreadyThere) {
    const fs::path file = m_dir / "run.log";
    ASSERT_TRUE(files::WriteAtomic(file, std::string(80, 'x')));
    BoundedFile log(file, 100);
    ASSERT_TRUE(log.Append(std::string(30, 'y')));  // 80 + 30 passes the cap: the old lines move aside
    EXPECT_EQ(Read(log.previousPath()), std::string(80, 'x'));
    EXPECT_EQ(Read(file), std::string(30, 'y'));
}

TEST_F(LogFileTest, FileTakesEveryLevelWhileTheConsoleIsQuiet) {
    const fs::path file = m_dir / "state/game.log";
    // An empty level silences the console completely, even for errors, while the file is not
    // filtered by it.
    Log::SetConsoleLevel(std::nullopt);
    EXPECT_FALSE(Log::ConsoleShows(LogLevel::Error));
    ASSERT_TRUE(Log::OpenFile(file));
    EXPECT_EQ(Log::FilePath(), file);
    testing::internal::CaptureStderr();
    Log::Info("the cat woke");
    Log::Warning("a fish is missing");
    Log::Error("the house is locked");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Read while the log is still open, so lines have to reach the file without waiting for
    // CloseFile.
    const std::string text = Read(file);
    for (const char* line : {"[info] the cat woke\n", "[warning] a fish is missing\n", "[error] the house is locked\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Each line starts with its UTC time.
    EXPECT_EQ(text.find_first_of("0123456789"), 0u);
    EXPECT_NE(text.find("Z [info] the cat woke"), std::string::npos);

    Log::SetConsoleLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Info("quiet");
    Log::Warning("loud");
    // An exact match: Info is below the threshold, Warning is on it and passes, and console lines
    // carry no time, unlike those in the file.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] loud\n");
    Log::CloseFile();
    EXPECT_TRUE(Log::FilePath().empty());
    // Folders cannot be created under /proc, so opening must report failure through its result.
    EXPECT_FALSE(Log::OpenFile("/proc/no-such-folder/game.log"));
}

TEST(LogLevelNames, ParseOnlyTheThreeLevels) {
    EXPECT_EQ(Log::ParseLevel("info"), LogLevel::Info);
    EXPECT_EQ(Log::ParseLevel("warning"), LogLevel::Warning);
    EXPECT_EQ(Log::ParseLevel("error"), LogLevel::Error);
    // Matching is exact, with case and trailing spaces counting, and a bad name gives no level
    // instead of a default.
    for (const char* bad : {"", "INFO", "debug", "warn", "error "}) EXPECT_EQ(Log::ParseLevel(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace engine
