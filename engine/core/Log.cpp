// The engine log's sinks and the console output.
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    bool verbose = false;
    int silencers = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string text(message);
    std::lock_guard lock(s.mutex);
    if (s.console && s.silencers == 0 && (level != LogLevel::Info || s.verbose)) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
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
    s.console = enabled;
    s.verbose = verbose;
}

LogCapture::LogCapture(bool silenceConsole) : m_silenced(silenceConsole) {
    if (m_silenced) {
        std::lock_guard lock(State().mutex);
        State().silencers++;
    }
    // The sink runs under the log's lock, so it only takes its own.
    m_sink = Log::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sink);
    if (m_silenced) {
        std::lock_guard lock(State().mutex);
        State().silencers--;
    }
}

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
