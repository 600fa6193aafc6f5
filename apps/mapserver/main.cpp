// mapserver: the editor's local map server, run until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "_Scripts/_ForEditor/MapServer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

constexpr int kDefaultPort = 8417;

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: mapserver [--port N] [--db FILE] [--next-id N] [--bind ADDR]\n"
                 "  --port N     port to listen on (default %d; 0 picks a free one)\n"
                 "  --db FILE    SQLite database of the maps (default: mapserver.db in the game's data folder)\n"
                 "  --next-id N  raise the next map id to at least N (never lowers it)\n"
                 "  --bind ADDR  address to listen on (default 127.0.0.1)\n",
                 kDefaultPort);
}

bool ParseInteger(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

int main(int argc, char** argv) {
    int port = kDefaultPort;
    int64_t nextId = 0;
    std::string bind = "127.0.0.1";
    std::filesystem::path db;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "mapserver: unknown or incomplete option %s\n", argv[i]);
            Usage(stderr);
            return 2;
        }
        const std::string_view value = argv[++i];
        int64_t number = 0;
        if (arg == "--port" && ParseInteger(value, number) && number >= 0 && number <= 65535) {
            port = static_cast<int>(number);
        } else if (arg == "--next-id" && ParseInteger(value, number) && number >= 0) {
            nextId = number;
        } else if (arg == "--db" && !value.empty()) {
            db = std::filesystem::path(value);
        } else if (arg == "--bind" && !value.empty()) {
            bind = std::string(value);
        } else {
            std::fprintf(stderr, "mapserver: bad option %s %s\n", argv[i - 1], argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    if (db.empty()) db = std::filesystem::path(engine::Application::persistentDataPath()) / "mapserver.db";
    engine::Log::SetConsole(true, true);

    // Every thread started from here on inherits the mask, so the signals wait for sigwait below
    // instead of interrupting a request half-way.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    MapServer server;
    int bound = 0;
    try {
        bound = server.Start(port, db, nextId, bind);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mapserver: %s\n", e.what());
        return 1;
    }
    const std::string host = bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
    std::printf("mapserver: serving http://%s:%d/ from %s\n", host.c_str(), bound, db.string().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::printf("mapserver: %s, stopping\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    server.Stop();
    return 0;
}
