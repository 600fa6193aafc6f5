// mapserver: the editor's local map server, run until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "CommandLine.h"

#include "_Scripts/_ForEditor/MapServer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProgramRun.h"

namespace {

constexpr int kDefaultPort = 8417;

}  // namespace

// Exit status: 0 after a stop signal, --help or --version, 2 for a bad command line, 1 when the
// run cannot begin or the server cannot start.
int main(int argc, char** argv) {
    int port = kDefaultPort;
    int64_t nextId = 0;
    std::string bind = "127.0.0.1";
    std::filesystem::path db;
    std::optional<engine::LogLevel> consoleLevel;
    CLI::App app{"The map editor's local map server; runs until SIGINT or SIGTERM.", "mapserver"};
    cli::AddCommon(app, consoleLevel);
    app.add_option("--port", port, "Port to listen on (0 picks a free one)")
        ->check(cli::IntegerIn(0, 65535))
        ->capture_default_str()
        ->type_name("N");
    // An empty name is refused here, so an empty db after parsing means the option was left out,
    // and the default path is filled in below.
    app.add_option("--db", db, "SQLite file of the maps, created if missing (default: mapserver.db in the game's data folder)")
        ->check(CLI::Validator([](std::string& v) { return v.empty() ? std::string("an empty file name") : std::string(); }, "", "file"))
        ->type_name("FILE");
    app.add_option("--next-id", nextId, "Raise the next map id to at least N (never lowers it)")
        ->check(cli::IntegerIn(0, std::numeric_limits<int64_t>::max()))
        ->type_name("N");
    app.add_option("--bind", bind, "Address to listen on")
        ->check(CLI::Validator([](std::string& v) { return v.empty() ? std::string("an empty address") : std::string(); }, "", "address"))
        ->capture_default_str()
        ->type_name("ADDR");
    if (auto exit = cli::Parse(app, argc, argv)) return *exit;
    if (!engine::ProgramRun::Begin("mapserver", consoleLevel, false)) return 1;
    if (db.empty()) db = std::filesystem::path(engine::Application::persistentDataPath()) / "mapserver.db";

    // Every thread started from here on inherits the mask, so the signals wait for sigwait below
    // instead of interrupting a request half-way.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking must come before Start. Left unblocked, either signal would by default end the
    // process at once, skipping Stop and End.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    MapServer server;
    int bound = 0;
    try {
        bound = server.Start(port, db, nextId, bind);
    } catch (const std::exception& e) {
        engine::ProgramRun::Fatal("mapserver", e.what());
        return 1;
    }
    const std::string host = bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
    std::printf("mapserver: serving http://%s:%d/ from %s\n", host.c_str(), bound, db.string().c_str());
    // Into a pipe or file stdout is block-buffered, and the wait below may last for hours;
    // unflushed, the address would stay unseen until exit.
    std::fflush(stdout);

    int signal = 0;
    // A signal that came during Start is still pending and is taken here at once.
    sigwait(&stopSignals, &signal);
    std::printf("mapserver: %s, stopping\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    server.Stop();
    engine::ProgramRun::End();
    return 0;
}
