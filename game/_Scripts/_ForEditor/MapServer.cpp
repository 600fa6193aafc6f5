// The map server: cpp-httplib in front, one SQLite connection behind a lock.
#include "_Scripts/_ForEditor/MapServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "_Scripts/_ForEditor/MapFormat.h"
#include "_Scripts/_Utils/Zipper.h"
#include "engine/core/Log.h"
#include "engine/text/Base64.h"

namespace {

using ordered_json = nlohmann::ordered_json;

// Serves stored maps over HTTP. A worker takes a connection in GuardedServer, which applies the
// per-client bound and wraps the socket in a DeadlineStream; httplib then routes the POST to
// Impl::Handle, which decodes the form field, checks it and calls MapStore. Refused input travels
// up as BadRequest and SQLite trouble as StoreError, and the route handler turns both into a
// status in the reply. Workers share the one database connection, so MapStore's public methods
// lock its mutex. Start and Stop both wait for the listener thread to come up.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; parameters are always bound, never spliced into the text.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        // When this throws the destructor does not run, but nothing leaks: SQLite sets the
        // statement to null if preparing fails.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, and the returned reference lets calls be chained.
    Statement& Bind(int index, int64_t value) {
        if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Fail("bind");
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go before the
        // statement runs. The length is passed, so the text is not cut at a NUL.
        if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            Fail("bind");
        return *this;
    }
    // true while there is a row.
    bool Step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail("step");
        return false;
    }
    // Steps to the end and drops any rows; an error still throws.
    void Run() {
        while (Step()) {
        }
    }
    void Reset() {
        sqlite3_reset(m_stmt);
        // A reset alone keeps the old values bound, so they are cleared separately.
        sqlite3_clear_bindings(m_stmt);
    }
    // Columns count from 0, unlike the parameters of Bind.
    int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        // An SQL NULL comes back as a null pointer and becomes an empty string. The size is asked
        // for after the text, so it counts the bytes of the text form.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        // The message belongs to the connection and changes with its next call, so it is copied
        // into the exception at once.
        throw StoreError(std::string("map store: ") + what + ": " + sqlite3_errmsg(m_db));
    }
    // Borrowed from MapStore, which must outlive the statement.
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

struct StoredMap {
    int64_t id;
    int64_t size;
    std::string data;
};

// The maps table. AUTOINCREMENT keeps ids rising for good: a deleted id never comes back, also
// across restarts, since the counter lives in the database.
class MapStore {
public:
    explicit MapStore(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails. It holds the message, so
            // that is copied first, and it still has to be closed here because the destructor does
            // not run after a throwing constructor.
            const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw StoreError("map store: cannot open " + file.string() + ": " + message);
        }
        // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(m_db, 2000);
        try {
            Exec("PRAGMA journal_mode=WAL");
            Exec("CREATE TABLE IF NOT EXISTS maze_map ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " map_name INTEGER NOT NULL,"
                 " map_data TEXT NOT NULL)");
            // Serves both the count of one size and the listing of one size in id order.
            Exec("CREATE INDEX IF NOT EXISTS maze_map_by_name ON maze_map (map_name, id)");
        } catch (...) {
            sqlite3_close(m_db);
            throw;
        }
    }
    ~MapStore() { sqlite3_close(m_db); }
    MapStore(const MapStore&) = delete;
    MapStore& operator=(const MapStore&) = delete;

    void RaiseNextId(int64_t nextId) {
        // The counter holds the last id used, so a next id of 1 or less asks for nothing.
        if (nextId <= 1) return;
        std::lock_guard lock(m_mutex);
        Transaction t(*this);
        // SQLite adds the table's counter row with the first insert, so a new database has none
        // and the UPDATE below would change nothing.
        Statement(m_db,
                  "INSERT INTO sqlite_sequence (name, seq) SELECT 'maze_map', 0"
                  " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'maze_map')")
            .Run();
        // MAX means the counter is never lowered. With nextId 100 it becomes 99 and the next map
        // gets 100; a counter already at 150 stays.
        Statement(m_db, "UPDATE sqlite_sequence SET seq = MAX(seq, ?1) WHERE name = 'maze_map'").Bind(1, nextId - 1).Run();
        t.Commit();
    }

    // Stores the map and returns how many maps of its size there are now.
    int64_t Insert(int64_t size, const std::string& data) {
        std::lock_guard lock(m_mutex);
        // Declared after the lock, so it is destroyed first and a rollback still runs with the
        // mutex held.
        Transaction t(*this);
        Statement(m_db, "INSERT INTO maze_map (map_name, map_data) VALUES (?1, ?2)").Bind(1, size).Bind(2, data).Run();
        // Counted inside the transaction, so the new map is included and no other writer's map
        // slips in between.
        const int64_t count = CountLocked(size);
        t.Commit();
        return count;
    }

    int64_t Count(int64_t size) {
        std::lock_guard lock(m_mutex);
        return CountLocked(size);
    }

    std::vector<StoredMap> List(std::optional<int64_t> size) {
        // The rows are copied out under the lock, so the caller can build its reply without
        // holding up other requests.
        std::lock_guard lock(m_mutex);
        std::vector<StoredMap> maps;
        Statement q(m_db, size ? "SELECT id, map_name, map_data FROM maze_map WHERE map_name = ?1 ORDER BY id"
                               : "SELECT id, map_name, map_data FROM maze_map ORDER BY id");
        if (size) q.Bind(1, *size);
        while (q.Step()) maps.push_back(StoredMap{q.Int(0), q.Int(1), q.Text(2)});
        return maps;
    }

    void Delete(const std::vector<int64_t>& ids) {
        if (ids.empty()) return;
        std::lock_guard lock(m_mutex);
        // One transaction for the whole list: either the deletes all take effect or none does. An
        // id that is not stored matches no row and is no error.
        Transaction t(*this);
        Statement del(m_db, "DELETE FROM maze_map WHERE id = ?1");
        for (int64_t id : ids) {
            del.Bind(1, id).Run();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            del.Reset();
        }
        t.Commit();
    }

private:
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here
        // and not halfway through. If it throws, no destructor runs and nothing is rolled back.
        explicit Transaction(MapStore& s) : m_store(s) { m_store.Exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            // Calls SQLite directly and ignores the result, because Exec could throw while another
            // exception is already on its way up.
            if (!m_done) sqlite3_exec(m_store.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            m_store.Exec("COMMIT");
            // Set after COMMIT has succeeded; if that throws, the destructor still rolls back.
            m_done = true;
        }

    private:
        MapStore& m_store;
        bool m_done = false;
    };

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The text is SQLite's own allocation, so it is copied before being freed.
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("map store: " + message);
        }
    }

    // The caller must hold m_mutex. Insert uses this and not Count, because locking a std::mutex
    // twice in one thread is not allowed.
    int64_t CountLocked(int64_t size) {
        Statement q(m_db, "SELECT COUNT(*) FROM maze_map WHERE map_name = ?1");
        q.Bind(1, size);
        return q.Step() ? q.Int(0) : 0;
    }

    sqlite3* m_db = nullptr;
    // Guards the connection and also keeps one thread's statements out of another's transaction.
    std::mutex m_mutex;
};

// A request the server refuses; its text goes to the log, never the payload.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ordered_json StatusReply(int status) {
    // The status sits one level down, and ordered_json keeps result_packet ahead of the members
    // that Handle adds.
    ordered_json reply = ordered_json::object();
    reply["result_packet"] = ordered_json::object({{"status", status}});
    return reply;
}

bool AllDigits(std::string_view s) {
    // stoll on its own would take leading spaces, a sign and trailing text, so its callers here
    // ask this first.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A board size as the editor writes it: decimal digits only.
int64_t SizeFromText(const std::string& s) {
    // Nine digits reach at most 999999999, so stoll cannot overflow.
    if (!AllDigits(s) || s.size() > 9) throw BadRequest("\"map_name\" is not a board size");
    return std::stoll(s);
}

const ordered_json& Member(const ordered_json& info, const char* key) {
    const auto it = info.find(key);
    if (it == info.end()) throw BadRequest(std::string("no \"") + key + "\"");
    // A reference into info, valid only as long as the caller keeps info.
    return *it;
}

const std::string& StringMember(const ordered_json& info, const char* key) {
    const ordered_json& v = Member(info, key);
    if (!v.is_string()) throw BadRequest(std::string("\"") + key + "\" is not a string");
    return v.get_ref<const std::string&>();
}

// The form's one field, from either encoding the client may choose.
ordered_json ReadMapInfo(const httplib::Request& req) {
    std::optional<std::string> field;
    // httplib files multipart fields and URL-encoded ones in different places, so the encoding
    // decides where to look.
    if (req.is_multipart_form_data()) {
        if (req.has_file("map_info")) field = req.get_file_value("map_info").content;
    } else if (req.has_param("map_info")) {
        field = req.get_param_value("map_info");
    }
    if (!field) throw BadRequest("no \"map_info\" field");
    const std::optional<std::string> text = engine::Base64Decode(*field);
    if (!text) throw BadRequest("\"map_info\" is not Base64");
    ordered_json info = ordered_json::parse(*text, nullptr, false);
    // The parse above does not throw; broken JSON comes back as a discarded value, which is no
    // object either.
    if (!info.is_object()) throw BadRequest("\"map_info\" is not a JSON object");
    return info;
}

// Stored map data goes back out unescaped, so only the Base64 alphabet may be stored.
void CheckMapData(const std::string& mapData, int64_t width) {
    for (char c : mapData) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok) throw BadRequest("\"map_data\" is not Base64");
    }
    const std::optional<std::string> transport = engine::Base64Decode(mapData);
    if (!transport) throw BadRequest("\"map_data\" is not Base64");
    std::string map;
    try {
        map = Zipper::UnzipString(*transport);
    } catch (const ZipperError& e) {
        throw BadRequest(std::string("\"map_data\" does not unpack: ") + e.what());
    }
    // A count past the packed text pads it with NUL, which the JSON reader would take as its end.
    if (map.find('\0') != std::string::npos) throw BadRequest("\"map_data\" is shorter than its count");
    // The width is the map_name of the request, so a map cannot be filed under a size other than
    // its own.
    const std::string problem = MapFormat::Problem(ordered_json::parse(map, nullptr, false), width);
    if (!problem.empty()) throw BadRequest("\"map_data\" is not a map: " + problem);
}

std::vector<int64_t> ParseIds(const std::string& text) {
    std::vector<int64_t> ids;
    // An empty text is an empty list, for which Delete does nothing.
    if (text.empty()) return ids;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view part = std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos
                                                                                                       : comma - start);
        // "3,15" gives 3 and 15, while "3,,5" or a trailing comma leaves an empty part and refuses
        // the whole list. Eighteen digits always fit in an int64_t.
        if (!AllDigits(part) || part.size() > 18) throw BadRequest("\"map_ids\" is not a list of ids");
        ids.push_back(std::stoll(std::string(part)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

// A connection as httplib reads and writes it, with one deadline over the whole exchange: a
// client that sends its request (or takes its reply) slowly loses the connection at the
// deadline instead of holding a worker for as long as it likes.
class DeadlineStream : public httplib::Stream {
public:
    // The deadline is a point in time, not a length, so each read and write uses up the same
    // allowance.
    DeadlineStream(int fd, std::chrono::steady_clock::time_point deadline) : m_fd(fd), m_deadline(deadline) {}

    bool is_readable() const override { return Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }
    ssize_t read(char* ptr, size_t size) override {
        if (!Wait(POLLIN)) return -1;
        ssize_t n;
        // A signal may interrupt the call before any data moves, so it is tried again. 0 means the
        // client has closed its side.
        while ((n = ::recv(m_fd, ptr, size, 0)) < 0 && errno == EINTR) {
        }
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!Wait(POLLOUT)) return -1;
        ssize_t n;
        // MSG_NOSIGNAL turns writing to a client that has gone into an error; otherwise SIGPIPE
        // could end the process.
        while ((n = ::send(m_fd, ptr, size, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
        }
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
    socket_t socket() const override { return m_fd; }

private:
    bool Wait(short events) const {
        for (;;) {
            // Worked out anew on each turn, so interruptions do not stretch the deadline. Less
            // than a millisecond rounds down to 0 and counts as over.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_fd, events, 0};
            // The cap keeps the value within poll's int. With 90 s left it waits 60 s, finds
            // nothing, and goes round again for the other 30.
            const int rc = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 60'000)));
            // A hang-up or socket error also counts as ready; the recv or send that follows
            // reports it.
            if (rc > 0) return true;
            if (rc < 0 && errno != EINTR) return false;
        }
    }
    // getpeername and getsockname take the same arguments, so one body serves both. A failed call
    // leaves an empty address and port 0.
    template <class Get>
    void Address(Get get, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip.clear();
        port = 0;
        if (get(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    // Not owned: process_and_close_socket closes it after the stream's last use.
    int m_fd;
    std::chrono::steady_clock::time_point m_deadline;
};

// httplib's server with the limits: a fixed pool of workers, a bound on each client's
// connections, one request per connection under a deadline, and a deeper listen queue.
class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(const MapServer::Limits& limits) : m_limits(limits) {
        // At least one worker, or no connection would ever be served.
        const size_t workers = static_cast<size_t>(std::max(1, limits.workers));
        new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
        set_socket_options([this](socket_t fd) {
            // Setting a callback replaces httplib's default one, so the default options are
            // applied by hand.
            httplib::default_socket_options(fd);
            m_listenFd = fd;
        });
    }
    // httplib listens with a short queue; listening again only changes its length.
    void DeepenListenQueue() {
        // Has an effect only after binding has created the socket; until then m_listenFd is -1.
        if (m_listenFd >= 0) ::listen(m_listenFd, std::max(1, m_limits.listenBacklog));
    }

private:
    bool process_and_close_socket(socket_t fd) override {
        // The clock starts when a worker takes the connection, not while it waits in the queue.
        // 1.5 seconds becomes 1500 ms.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int64_t>(m_limits.deadlineSeconds * 1000));
        DeadlineStream stream(fd, deadline);
        std::string client;
        int port = 0;
        stream.get_remote_ip_and_port(client, port);
        bool served = false;
        if (Enter(client)) {
            bool closed = false;
            // The true tells httplib to close after this reply, which gives one request per
            // connection.
            served = process_request(stream, true, closed, nullptr);
            Leave(client);
        } else {
            engine::Log::Warning("MapServer: " + client + " holds " + std::to_string(m_limits.perClient) +
                                 " connections already; one more refused");
            // Written straight to the socket without reading the request, so a refusal costs the
            // worker little time. The size less 1 leaves out the closing NUL.
            static const char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            (void)!::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        CloseCleanly(fd);
        return served;
    }

    bool Enter(const std::string& client) {
        // Checked and raised under one lock, so two connections cannot both take a client's last
        // place. Leave is called only after a true.
        std::lock_guard lock(m_mutex);
        int& n = m_perClient[client];
        if (n >= m_limits.perClient) return false;
        ++n;
        return true;
    }
    void Leave(const std::string& client) {
        std::lock_guard lock(m_mutex);
        // Dropping the entry at zero keeps the map from growing with each address that was ever
        // served.
        if (--m_perClient[client] <= 0) m_perClient.erase(client);
    }
    // The reply is sent; what the client sent that was never read is taken off the socket, so
    // that closing it ends the connection with a FIN rather than a reset.
    static void CloseCleanly(int fd) {
        ::shutdown(fd, SHUT_WR);
        char sink[4096];
        // Takes what has already arrived without waiting, at most 64 times 4096 bytes (256 KiB),
        // so a client that keeps sending cannot hold the worker here.
        for (int i = 0; i < 64 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
        }
        ::close(fd);
    }

    MapServer::Limits m_limits;
    std::atomic<int> m_listenFd{-1};
    std::mutex m_mutex;
    std::map<std::string, int> m_perClient;
};

}  // namespace

struct MapServer::Impl {
    // Declared before the server and the thread, so it is destroyed after them.
    std::unique_ptr<MapStore> store;
    explicit Impl(const Limits& limits) : server(limits) {}

    GuardedServer server;
    std::thread thread;
    std::atomic<int> port{0};
    // Lets WaitForListener finish when listening ends without is_running having been seen true.
    std::atomic<bool> listenEnded{false};

    // The listener has come up (or given up): only then can a stop reach it.
    void WaitForListener() const {
        while (!server.is_running() && !listenEnded.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ordered_json Handle(const std::string& endpoint, const httplib::Request& req) {
        // Whatever is wrong with the request is thrown as BadRequest, so the code below fills in a
        // reply that already says OK.
        const ordered_json info = ReadMapInfo(req);
        ordered_json reply = StatusReply(kStatusOk);
        if (endpoint == "load_maze_map_count") {
            const ordered_json& name = Member(info, "map_name");
            // Here map_name must be a JSON integer; the save and list endpoints take it as a
            // string of digits.
            if (!name.is_number_integer() || name.get<int64_t>() < 0) throw BadRequest("\"map_name\" is not a number");
            reply["map_count"] = std::to_string(store->Count(name.get<int64_t>()));
        } else if (endpoint == "save_maze_map") {
            const int64_t size = SizeFromText(StringMember(info, "map_name"));
            const std::string& data = StringMember(info, "map_data");
            CheckMapData(data, size);
            reply["map_count"] = std::to_string(store->Insert(size, data));
        } else if (endpoint == "load_maze_map" || endpoint == "load_maze_all_map") {
            const std::string& name = StringMember(info, "map_name");
            std::optional<int64_t> size;
            // An empty name lists maps of all sizes. The two list endpoints share this rule and
            // differ in nothing else.
            if (!name.empty()) size = SizeFromText(name);
            ordered_json list = ordered_json::array();
            for (StoredMap& m : store->List(size)) {
                ordered_json entry = ordered_json::object();
                entry["id"] = std::to_string(m.id);
                entry["map_name"] = std::to_string(m.size);
                // The text is moved out of the listed copy, since map data can be long.
                entry["map_data"] = std::move(m.data);
                list.push_back(std::move(entry));
            }
            reply["map_list"] = std::move(list);
        } else {  // delete_maze_map_by_ids
            // The route lets five names through and the other four are handled above, so this
            // branch can only be the delete.
            store->Delete(ParseIds(StringMember(info, "map_ids")));
        }
        return reply;
    }
};

MapServer::MapServer() = default;

MapServer::~MapServer() { Stop(); }

int MapServer::Start(int port, const std::filesystem::path& database, int64_t nextId, const std::string& bindAddress,
                     const Limits& limits) {
    // Ends a running server first, which frees its port and database. The new one is built aside
    // and reaches m_impl at the very end, so a throw on the way leaves the server stopped.
    Stop();
    auto impl = std::make_unique<Impl>(limits);
    impl->store = std::make_unique<MapStore>(database);
    impl->store->RaiseNextId(nextId);

    // Stays valid when the unique_ptr is moved into m_impl, because the Impl itself does not move.
    Impl* self = impl.get();
    impl->server.set_payload_max_length(kMaxBodyBytes);
    impl->server.Post(
        R"(/(?:[^?#]*/)?(load_maze_map_count|save_maze_map|load_maze_map|load_maze_all_map|delete_maze_map_by_ids))",
        [self](const httplib::Request& req, httplib::Response& res) {
            // The captured name without any path before it: /a/b/save_maze_map gives
            // save_maze_map.
            const std::string endpoint = req.matches[1];
            ordered_json reply;
            try {
                reply = self->Handle(endpoint, req);
            } catch (const BadRequest& e) {
                // BadRequest is caught ahead of std::exception, its base, which would otherwise
                // report bad input as a storage error.
                engine::Log::Warning("MapServer: " + endpoint + ": bad request: " + e.what());
                reply = StatusReply(kStatusBadRequest);
            } catch (const std::exception& e) {
                engine::Log::Error("MapServer: " + endpoint + ": " + e.what());
                reply = StatusReply(kStatusStorageError);
            }
            res.set_content(reply.dump(), "application/json");
        });
    // Refusals of the HTTP layer (too large, unknown path) still carry a failed status.
    impl->server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_content(StatusReply(kStatusBadRequest).dump(), "application/json");
    });

    int bound = -1;
    if (port == 0) bound = impl->server.bind_to_any_port(bindAddress);
    else if (impl->server.bind_to_port(bindAddress, port)) bound = port;
    // Port 0 asks for any free port, and the one obtained is returned. A failed bind leaves -1 and
    // ends here, before a thread exists.
    if (bound <= 0) throw std::runtime_error("MapServer: cannot listen on " + bindAddress + ":" + std::to_string(port));
    impl->server.DeepenListenQueue();
    impl->port = bound;
    impl->thread = std::thread([self] {
        self->server.listen_after_bind();
        self->listenEnded.store(true);
    });
    // On return the listener is up or has already ended, so IsRunning gives a settled answer.
    impl->WaitForListener();
    m_impl = std::move(impl);
    return bound;
}

void MapServer::Stop() {
    if (!m_impl) return;
    // Moved out first, so IsRunning and port already report a stopped server and a second Stop
    // returns at once.
    std::unique_ptr<Impl> impl = std::move(m_impl);
    impl->WaitForListener();
    impl->server.stop();
    // Joined before impl goes out of scope, as destroying a joinable std::thread ends the program
    // and the thread still uses the server.
    if (impl->thread.joinable()) impl->thread.join();
}

bool MapServer::IsRunning() const { return m_impl && m_impl->server.is_running(); }

// With port 0 given to Start this is the port really bound; 0 means stopped.
int MapServer::port() const { return m_impl ? m_impl->port.load() : 0; }
