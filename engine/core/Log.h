// The engine log: info, warning and error lines, sent to every registered sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Sinks may be called from any thread; the log serialises them.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The console sink prints warnings and errors to stderr (info too when verbose).
    static void SetConsole(bool enabled, bool verbose = false);
    // The lowest level the console prints; none keeps it quiet.
    static void SetConsoleLevel(std::optional<LogLevel> lowest);
    static bool ConsoleShows(LogLevel level);
    // "info", "warning" or "error".
    static std::optional<LogLevel> ParseLevel(std::string_view name);
    static const char* LevelName(LogLevel level);

    // Every line, of every level and with its time, also goes to this file, kept to about
    // maxBytes (the older lines in "<file>.1"). False when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& file, uint64_t maxBytes = 1024 * 1024);
    static void CloseFile();
    static std::filesystem::path FilePath();  // empty when there is none
};

// Collects every line logged while it lives; for tests.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    bool Contains(LogLevel level, std::string_view part) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    int m_sink = -1;
    bool m_silenced = false;
};

}  // namespace engine
