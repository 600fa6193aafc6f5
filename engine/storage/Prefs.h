// The player's preferences: typed key-value pairs kept in an SQLite file in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads come from an in-memory copy; every set or delete is committed to disk before it
// returns (WAL journal, synchronous=NORMAL: a value survives the process being killed; a
// power cut may lose the last moments but never damages the file). A commit that fails (a full
// disk, a read-only file) changes nothing on disk; its values stay owed and ride along with the
// next commit, so the setters, Save, Flush and Release say whether everything set so far is on
// disk. A damaged file (with its log) is moved aside as "<file>.damaged-<unix time>" with an
// error in the log, and a fresh store starts. When the file cannot be used at all, values live
// in memory for the session. Calls are serialised, so they are safe from any thread.
class PlayerPrefs {
public:
    // A key stored with another type reads as the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string defaultValue = "");
    static bool SetInt(std::string_view key, int32_t value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Retries what is owed; values are on disk otherwise already.
    static bool Save();
    // At a focus loss: retries what is owed and folds the log back into the main file.
    static bool Flush();
    // At quit: retries what is owed and closes the file, which folds its log back; the next
    // call opens the same file again. With values still owed the file stays open.
    static bool Release();

    // Without an explicit Open, the first call opens <persistentDataPath>/prefs.db.
    // Returns whether the file store is open (false: memory only).
    static bool Open(const std::filesystem::path& file);
    static void Close();  // the next call opens the default file again
    static bool IsOpen();
    static std::filesystem::path FilePath();  // empty before the first use
};

}  // namespace engine
