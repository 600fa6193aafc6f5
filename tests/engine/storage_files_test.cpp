// File helpers: atomic replacement, failures, deletion without following links, SafeJoin.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the file helpers on real files in a scratch folder that is created and removed around each
// FilesTest case, so entry counts there are exact. A case builds a small tree, calls a helper,
// then checks both the result and what is left on disk. Where errors are counted, the LogCapture
// is created after the setup, so only the calls under test add to it. The last test changes the
// process-wide persistent data path and must put it back for later tests.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // string that outlives the call.
        std::string tmpl = (fs::temp_directory_path() / "qp-files-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    size_t EntriesIn(const fs::path& folder) const {
        // A default-constructed directory_iterator is the end marker. Only direct children are
        // counted, folders included.
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    fs::path m_dir;
};

TEST_F(FilesTest, WriteAtomicCreatesReplacesAndLeavesNoTemporaries) {
    const fs::path file = m_dir / "shots/2024/cat.png";
    // The explicit length keeps the embedded NUL; built from the bare literal, the string would
    // stop after 4 bytes instead of 6.
    const std::string first("\x89PNG\0\x01", 6);
    ASSERT_TRUE(files::WriteAtomic(file, first));
    EXPECT_EQ(files::ReadAll(file), first);
    EXPECT_EQ(files::Size(file), 6u);
    ASSERT_TRUE(files::WriteAtomic(file, "second"));
    EXPECT_EQ(files::ReadAll(file), "second");
    ASSERT_TRUE(files::WriteAtomic(m_dir / "empty", ""));
    EXPECT_EQ(files::ReadAll(m_dir / "empty"), "");
    // Two writes went to this folder, both to cat.png, so one entry means neither left a
    // temporary. The file "empty" lies in m_dir and is not counted.
    EXPECT_EQ(EntriesIn(file.parent_path()), 1u);
}

TEST_F(FilesTest, WriteAtomicFailuresAreReported) {
    ASSERT_TRUE(files::WriteAtomic(m_dir / "plain", "x"));
    fs::create_directories(m_dir / "folder/inside");
    LogCapture log;
    EXPECT_FALSE(files::WriteAtomic(m_dir / "plain/child", "x"));  // parent is a file
    EXPECT_FALSE(files::WriteAtomic(m_dir / "folder", "x"));       // target is a folder
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(fs::is_directory(m_dir / "folder/inside"));
    EXPECT_EQ(EntriesIn(m_dir), 2u);  // no temporary file left behind
}

TEST_F(FilesTest, ReadingWhatIsNotAFile) {
    EXPECT_EQ(files::ReadAll(m_dir / "missing"), std::nullopt);
    EXPECT_EQ(files::ReadAll(m_dir), std::nullopt);
    EXPECT_EQ(files::Size(m_dir), std::nullopt);
    EXPECT_FALSE(files::Exists(m_dir / "missing"));
    EXPECT_TRUE(files::Exists(m_dir));
}

TEST_F(FilesTest, DeletionRemovesLinksNotTargets) {
    const fs::path keep = m_dir / "keep/data.txt";
    ASSERT_TRUE(files::WriteAtomic(keep, "precious"));
    fs::create_directories(m_dir / "tree/a/b");
    ASSERT_TRUE(files::WriteAtomic(m_dir / "tree/a/b/f", "x"));
    // The link leads out of the tree to a sibling folder; a recursive delete that followed it
    // would take data.txt along.
    fs::create_directory_symlink(m_dir / "keep", m_dir / "tree/link");
    fs::create_symlink(keep, m_dir / "filelink");

    EXPECT_TRUE(files::Delete(m_dir / "filelink"));
    EXPECT_FALSE(files::Delete(m_dir / "filelink"));
    EXPECT_TRUE(files::DeleteRecursive(m_dir / "tree"));
    EXPECT_FALSE(files::Exists(m_dir / "tree"));
    EXPECT_EQ(files::ReadAll(keep), "precious");
    EXPECT_FALSE(files::DeleteRecursive(m_dir / "tree"));

    // Capturing starts here so that the refused deletions of absent paths above stay out of the
    // count, which covers just the next two calls.
    LogCapture log;
    EXPECT_FALSE(files::DeleteRecursive(""));
    EXPECT_FALSE(files::Delete(m_dir / "keep"));  // not empty
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(files::CreateDirectories(m_dir / "x/y/z"));
    EXPECT_TRUE(files::CreateDirectories(m_dir / "x/y/z"));
    EXPECT_FALSE(files::CreateDirectories(keep / "sub"));
}

TEST(SafeJoin, StaysInsideTheBase) {
    const fs::path base = "/data/game";
    const struct {
        std::string relative;
        std::optional<fs::path> want;
    } cases[] = {
        {"a.txt", base / "a.txt"},
        {"maps/n_001.txt", base / "maps/n_001.txt"},
        {"./a", base / "a"},
        {"a//b/", base / "a/b"},
        {"", base},
        {"...", base / "..."},
        {"..a/b..", base / "..a/b.."},
        {"a\\..\\b", base / "a\\..\\b"},  // a backslash is part of a name here
        {"/etc/passwd", std::nullopt},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"a/..", std::nullopt},
        {"a/b/../c", std::nullopt},  // any climbing is refused
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(files::SafeJoin(base, c.relative), c.want) << c.relative;
}

TEST(DataFolders, UserDataIsThePersistentFolder) {
    const fs::path dir = fs::temp_directory_path() / ("qp-data-" + std::to_string(::getpid()));
    Application::SetPersistentDataPath(dir);
    EXPECT_EQ(DataFolders::userData(), dir);
    // Nothing in this test creates the folder, so it must come into being through the two calls
    // above.
    EXPECT_TRUE(fs::is_directory(dir));
    Application::SetPersistentDataPath({});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
