// File helpers on POSIX calls, for fsync and exclusive creation of temporary files.
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace files {
namespace {

namespace fs = std::filesystem;

// Reads, writes and deletes files and folders, and reports failure as false or nullopt so that
// callers need no errno or error code. The longest path is WriteAtomic: it prepares the folder
// with CreateDirectories, fills a temporary file through WriteFully, syncs and renames it, and
// last has SyncFolder sync the folder. ErrnoText reads the thread's errno, so it has to run before
// another call can change it. SafeJoin works on the text of a path alone and touches no disk.
std::string ErrnoText() { return std::strerror(errno); }

// write may take only part of the data: of 10 bytes it may accept 4, and the next round sends the
// other 6. On false, errno still holds the cause for ErrnoText.
bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename is only durable once its folder entry is on disk.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<uint64_t> Size(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(size);
}

std::optional<std::string> ReadAll(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    // Checks the open descriptor and not the path, so the answer holds for the very file read
    // below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool WriteAtomic(const fs::path& path, std::string_view data) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (path.filename().empty()) {
        Log::Error("WriteAtomic: no file name in " + path.string());
        return false;
    }
    if (!CreateDirectories(folder)) {
        Log::Error("WriteAtomic: cannot create folder " + folder.string());
        return false;
    }
    // In the target's own folder, because rename cannot cross file systems. Process id and counter
    // keep concurrent writers apart: the first write of save.dat in process 42 goes to
    // .save.dat.tmp-42-0.
    const fs::path temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("WriteAtomic: cannot create " + temp.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteFully(fd, data);
    // Taken at once, since the close below can overwrite errno.
    std::string failure = ok ? "" : "write: " + ErrnoText();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = "fsync: " + ErrnoText();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = "close: " + ErrnoText();
    }
    // Comes only after fsync and close succeeded, so the name does not pass to data the system has
    // failed to write out.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = "rename: " + ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("WriteAtomic: " + path.string() + ": " + failure);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool Delete(const fs::path& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    if (ec) Log::Error("Delete: " + path.string() + ": " + ec.message());
    return removed && !ec;
}

bool DeleteRecursive(const fs::path& path) {
    // Normalising catches a root in disguise: /a/.. becomes /, which equals its root path.
    if (path.empty() || path.lexically_normal() == path.root_path()) {
        Log::Error("DeleteRecursive: refused to delete '" + path.string() + "'");
        return false;
    }
    std::error_code ec;
    const auto removed = fs::remove_all(path, ec);
    if (ec) {
        Log::Error("DeleteRecursive: " + path.string() + ": " + ec.message());
        return false;
    }
    return removed > 0;
}

bool CreateDirectories(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    // The final look decides, so a folder made by someone else in between counts as success.
    return fs::is_directory(path, ec);
}

std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view relative) {
    if (!relative.empty() && relative.front() == '/') return std::nullopt;
    fs::path out = base;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part.find('\0') != std::string_view::npos || part == "..") return std::nullopt;
        // Empty and . parts are dropped: a//./b under /d gives /d/a/b, and an empty relative gives
        // the base itself.
        if (!part.empty() && part != ".") out /= fs::path(std::string(part));
        start = end + 1;
    }
    return out;
}

}  // namespace files

std::filesystem::path DataFolders::userData() { return Application::persistentDataPath(); }

}  // namespace engine
