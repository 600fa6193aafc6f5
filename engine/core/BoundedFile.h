// An append-only text file kept under a size cap: when full it becomes "<file>.1" and a fresh one starts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace engine {

// At most about twice the cap is on disk: the current file and the one before it. Appends are
// serialised, so any thread may call them. A file kept open is fastest; one reopened at each
// append follows the file being removed or replaced by someone else.
class BoundedFile {
public:
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;

    explicit BoundedFile(std::filesystem::path file, uint64_t maxBytes = kDefaultMaxBytes, bool keepOpen = true);
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // Appends the text (a line or more) and flushes it; false when the file cannot be written.
    bool Append(std::string_view text);
    const std::filesystem::path& path() const { return m_path; }
    // The file that holds the lines from before the last roll-over.
    std::filesystem::path previousPath() const;

private:
    bool OpenLocked();

    std::mutex m_mutex;
    std::filesystem::path m_path;
    uint64_t m_max;
    bool m_keepOpen;
    std::FILE* m_file = nullptr;
    uint64_t m_size = 0;
};

}  // namespace engine
