// The instance lock on flock(2): the kernel drops it with the last descriptor, so a killed game
// never leaves a lock behind, and the descriptor is not inherited by programs the game starts.
#include "engine/storage/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

InstanceLock::~InstanceLock() { Release(); }

std::filesystem::path InstanceLock::FileIn(const std::filesystem::path& folder) { return folder / "instance.lock"; }

bool InstanceLock::Acquire(const std::filesystem::path& folder) {
    Release();
    m_error.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = FileIn(folder);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        m_error = e == EWOULDBLOCK ? "another game is running on the data folder " + folder.string()
                                   : "cannot lock " + file.string() + ": " + std::strerror(e);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release() {
    if (m_fd < 0) return;
    ::close(m_fd);  // closing the only descriptor drops the lock
    m_fd = -1;
}

}  // namespace engine
