// Damage an SQLite store opens over in silence: an emptied main file, or a write-ahead log that
// is not one the store itself could have left behind.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class StoreCheck {
public:
    StoreCheck() = delete;

    // Empty when `file` (and its "-wal" log, if any) look as the store leaves them, even after
    // being killed mid-write; else what is wrong. A missing file is fine.
    static std::string FindDamage(const std::filesystem::path& file);
    // The same for a log and its shared-memory index (may be empty), given as bytes.
    static std::string FindLogDamage(const std::string& log, const std::string& index = {});
};

}  // namespace engine
