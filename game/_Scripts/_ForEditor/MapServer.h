// The local map server: the editor's five endpoints over HTTP, maps kept in SQLite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// What keeps slow or greedy clients from stopping the server for everyone.
struct MapServerLimits {
    int workers = 16;        // requests served at once, whatever the machine's core count
    int perClient = 8;       // connections one address may hold; more are refused at once
    double deadlineSeconds = 10;  // for a whole request to arrive and its reply to go out
    int listenBacklog = 128;      // connections waiting to be accepted
};

class MapServer {
public:
    // Most a request body may carry; the widest map is a few tens of kilobytes.
    static constexpr size_t kMaxBodyBytes = 4u * 1024 * 1024;
    // Reply "status" values.
    static constexpr int kStatusOk = 0;
    static constexpr int kStatusBadRequest = 1;
    static constexpr int kStatusStorageError = 2;

    using Limits = MapServerLimits;

    MapServer();
    ~MapServer();  // stops
    MapServer(const MapServer&) = delete;
    MapServer& operator=(const MapServer&) = delete;

    // Opens (or creates) the database, raises its next id to at least `nextId` (never lowers
    // it), binds `bindAddress`:`port` (0 = a free port) and serves on its own threads. Returns
    // the bound port; throws std::runtime_error when the database or the socket fails.
    int Start(int port, const std::filesystem::path& database, int64_t nextId = 0,
              const std::string& bindAddress = "127.0.0.1", const Limits& limits = Limits());
    // Stops serving and closes the database; safe to call twice.
    void Stop();
    bool IsRunning() const;
    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
