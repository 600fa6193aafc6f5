// Local attribution and advertising-id stand-ins.
#include "engine/services/Attribution.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"

namespace engine {
namespace {

// One lock covers both the event log and the advertising id file. As a function-local static it is
// created at first use, which the language makes thread-safe.
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::filesystem::path Attribution::LogFilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "attribution_events.jsonl";
}

void Attribution::SendEvent(std::string_view name, const Parameters& parameters) {
    using namespace std::chrono;
    nlohmann::ordered_json line;
    line["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    line["event"] = std::string(name);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    line["params"] = std::move(params);
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(FileMutex());
    // Opened for each event and closed on return, so a change of data folder takes effect at the
    // next event.
    std::ofstream out(LogFilePath(), std::ios::app | std::ios::binary);
    if (!out || !(out << text)) Log::Warning("Attribution: could not append to the event log");
}

std::string AdvertisingId::Current() {
    const std::filesystem::path path = std::filesystem::path(Application::persistentDataPath()) / "advertising_id";
    // Held from the read to the write, so two threads asking for the first id cannot each create
    // one.
    std::lock_guard lock(FileMutex());
    {
        std::ifstream in(path);
        std::string id;
        // A missing, empty or shortened file fails here and leads to a new id. 36 is the length of
        // the text written below: 32 hex digits and 4 hyphens.
        if (in >> id && id.size() == 36) return id;
    }
    std::random_device device;
    std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
    // Replaces bits 12 to 15, the first digit of the third group: abcd becomes 4bcd.
    const uint64_t hi = (gen() & ~0xF000ull) | 0x4000ull;                      // version 4
    // Sets the top two bits to 10, so the fourth group begins with 8, 9, a or b: ffff becomes
    // bfff.
    const uint64_t lo = (gen() & ~(0xC000ull << 48)) | (0x8000ull << 48);       // variant 10
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    std::ofstream(path) << text;
    return text;
}

void AdvertisingId::RequestAdvertisingIdentifierAsync(std::function<void(const std::string& id)> done) {
    if (!done) return;
    // The file access happens on the calling thread; only the callback goes through the main
    // thread's queue, with its own copy of the id.
    std::string id = Current();
    MainThread::Post([done = std::move(done), id = std::move(id)] { done(id); });
}

}  // namespace engine
