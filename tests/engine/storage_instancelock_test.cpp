// The instance lock: one holder per folder, and a killed holder leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/InstanceLock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Forks a child that takes the lock on a scratch folder and sleeps, so the parent can try that
// folder while another live process holds it. One byte through a pipe orders the two: the parent
// goes on only once the child has reported. After the kill, two objects in the parent contend for
// the same folder.
TEST(InstanceLock, OneHolderPerFolderAndAKilledHolderLeavesNothingBehind) {
    std::string tmpl = (fs::temp_directory_path() / "qp-lock-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());
    const fs::path other = dir / "other";

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL ends the child inside pause, so this object's destructor never runs and the lock
        // must go with the process.
        InstanceLock held;
        const char ok = held.Acquire(dir) ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    InstanceLock second;
    EXPECT_FALSE(second.Acquire(dir));
    EXPECT_NE(second.error().find("another game is running on the data folder"), std::string::npos);
    InstanceLock elsewhere;
    EXPECT_TRUE(elsewhere.Acquire(other));  // a folder of its own is unaffected

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(second.Acquire(dir));
    InstanceLock third;  // also within one process
    EXPECT_FALSE(third.Acquire(dir));
    second.Release();
    EXPECT_TRUE(third.Acquire(dir));
    ::close(ready[0]);
    ::close(ready[1]);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace engine
