// One game per data folder: an advisory lock on a file in the folder, held while the process
// lives and released by the system when it ends, however it ends.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();  // releases
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of `folder` (creating the folder and its lock file as needed). False, with
    // the reason in error(), when another process holds it or the file cannot be made.
    bool Acquire(const std::filesystem::path& folder);
    void Release();
    bool held() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }
    // The lock file inside a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& folder);

private:
    int m_fd = -1;
    std::string m_error;
};

}  // namespace engine
