// The engine log's sinks and the console output.
#include "engine/core/Log.h"

#include <atomic>
#include <ctime>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/BoundedFile.h"

namespace engine {
namespace {

// Passes a message to the console on stderr, to an optional file and to the registered sinks. The
// settings for these outputs live in one shared state, and a single mutex guards them for writers
// and for callers that change them. LogCapture builds on this by registering a sink that stores
// entries under a second mutex of its own, and it can mute the console while it exists.
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::optional<LogLevel> consoleFrom = LogLevel::Warning;
    int silencers = 0;
    std::unique_ptr<BoundedFile> file;
};

LogState& State() {
    static LogState state;
    return state;
}

// "2027-01-02T07:50:46Z", in UTC so that lines from runs in other zones sort together.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    // Compares with LevelName, so the accepted names are exactly those printed, in lower case;
    // other text gives no level.
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == LevelName(level)) return level;
    return std::nullopt;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string text(message);
    std::lock_guard lock(s.mutex);
    if (s.consoleFrom && s.silencers == 0 && level >= *s.consoleFrom) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
    if (s.file) s.file->Append(Timestamp() + " [" + LevelName(level) + "] " + text + "\n");
    // Sinks run in the order they were added, with the mutex held. A sink must not call back into
    // Log, since the mutex is not recursive.
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsole(bool enabled, bool verbose) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An empty level turns the console off; the file and the sinks still receive messages.
    if (!enabled) s.consoleFrom.reset();
    else s.consoleFrom = verbose ? LogLevel::Info : LogLevel::Warning;
}

void Log::SetConsoleLevel(std::optional<LogLevel> lowest) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleFrom = lowest;
}

bool Log::ConsoleShows(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.consoleFrom && s.silencers == 0 && level >= *s.consoleFrom;
}

bool Log::OpenFile(const std::filesystem::path& file, uint64_t maxBytes) {
    auto sink = std::make_unique<BoundedFile>(file, maxBytes);
    // A first line both proves the file writable and marks where a run starts.
    if (!sink->Append(Timestamp() + " [info] log opened\n")) return false;
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = std::move(sink);
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.reset();
}

std::filesystem::path Log::FilePath() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file ? s.file->path() : std::filesystem::path{};
}

LogCapture::LogCapture(bool silenceConsole) : m_silenced(silenceConsole) {
    if (m_silenced) {
        std::lock_guard lock(State().mutex);
        // A count rather than a flag lets captures overlap: with two silencing ones, the console
        // returns when the second ends.
        State().silencers++;
    }
    // The sink runs under the log's lock, so it only takes its own.
    m_sink = Log::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    // Removal waits for the log's mutex, so no sink call is still using this object when its
    // members are destroyed.
    Log::RemoveSink(m_sink);
    if (m_silenced) {
        std::lock_guard lock(State().mutex);
        State().silencers--;
    }
}

// Returns a copy, which stays valid while other threads go on logging.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
    std::lock_guard lock(m_mutex);
    for (const auto& e : m_entries)
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const auto& e : m_entries) n += e.level == level ? 1 : 0;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

}  // namespace engine
