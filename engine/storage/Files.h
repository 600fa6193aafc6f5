// File helpers for what the game writes: atomic replacement and paths kept inside a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace files {

bool Exists(const std::filesystem::path& path);
// Size of a regular file; nullopt for anything else.
std::optional<uint64_t> Size(const std::filesystem::path& path);
std::optional<std::string> ReadAll(const std::filesystem::path& path);

// Writes a temporary file next to `path`, syncs it and renames it over `path`, so readers
// see the old or the new content and never a half-written file. Creates missing parent
// folders. false (and an error in the log) on failure.
bool WriteAtomic(const std::filesystem::path& path, std::string_view data);

// As std::filesystem::remove: true when something was removed, false when nothing was there
// or on failure (logged). Symbolic links are removed, never followed.
bool Delete(const std::filesystem::path& path);
// Refuses an empty path and the file-system root.
bool DeleteRecursive(const std::filesystem::path& path);
// true when the folder exists afterwards.
bool CreateDirectories(const std::filesystem::path& path);

// base / relative, or nullopt when relative is absolute, holds a ".." part or a NUL byte:
// text from outside never gets to climb out of its folder. Symbolic links are not resolved.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);

}  // namespace files

// Where the game keeps its own files.
class DataFolders {
public:
    static std::filesystem::path userData();  // Application::persistentDataPath()
};

namespace files {
using engine::DataFolders;
}

}  // namespace engine
