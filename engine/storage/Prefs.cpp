// PlayerPrefs on SQLite: one row per key with its type, an in-memory copy for reads, and
// recovery from damaged files.
#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/StoreCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Keeps typed values in memory and carries changes over to an SQLite table. One Store, reached
// through S() and guarded by its mutex, serves the public methods; the helpers that take a Store&
// rely on the caller's lock. A change goes into the cache first and its key into pending, then
// CommitPending writes what is owed in one transaction with values from the cache. Reads look only
// at the cache, which OpenDb fills. Damage found at opening or during a commit leads to MoveAside
// and a fresh file; other failures to open leave values in memory only.
enum class Type : int { Int = 0, Float = 1, String = 2 };

// Only the member that type names carries the value; the others keep defaults or leftovers. The
// numbers of Type go into the file's type column, so changing them would make stored rows read as
// another type.
struct Value {
    Type type = Type::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;
};

// With is_transparent here and std::equal_to<> in the map, find accepts a string_view without
// building a std::string for each lookup.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Damaged sends OpenLocked on to MoveAside and a second try; Failed does not, so a file that
// merely cannot be opened stays where it is.
enum class OpenResult { Ok, Damaged, Failed };

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    fs::path file;
    bool attempted = false;  // opened (or tried to) since the last Close
    bool released = false;   // closed at quit: the next use opens `file` again
    // Keys whose value (or removal) is not on disk yet, because its commit failed; every later
    // commit carries them, so one success saves them all.
    std::set<std::string, std::less<>> pending;
    bool pendingClear = false;  // a failed DeleteAll
    bool failing = false;       // the last commit failed (logged once until one holds)
    int lastError = SQLITE_OK;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache;
};

Store& S() {
    static Store store;
    return store;
}

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF
// gives 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Message(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// sqlite reads a null pointer as SQL NULL, even with a length of zero.
const char* Data(std::string_view s) { return s.data() ? s.data() : ""; }

// Statements go first, because sqlite3_close_v2 keeps a connection alive until its last statement
// is finalized. sqlite3_finalize accepts null, so a half-opened store can be closed too.
void CloseDb(Store& s) {
    for (sqlite3_stmt** st : {&s.upsert, &s.erase, &s.eraseAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// False means the row does not fit: an unknown type, or an integer beyond 32 bits such as
// 3000000000. OpenDb skips such a row and loads the rest.
bool ReadRow(sqlite3_stmt* st, std::string& key, Value& v) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    key.assign(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const int type = sqlite3_column_int(st, 1);
    switch (type) {
        case static_cast<int>(Type::Int): {
            const sqlite3_int64 n = sqlite3_column_int64(st, 2);
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
            v.type = Type::Int;
            v.i = static_cast<int32_t>(n);
            return true;
        }
        case static_cast<int>(Type::Float): {
            v.type = Type::Float;
            // sqlite stores NaN as NULL.
            if (sqlite3_column_type(st, 2) == SQLITE_NULL) {
                v.f = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            const double d = sqlite3_column_double(st, 2);
            // Out of float range (an edited file) would be undefined to convert.
            v.f = std::fabs(d) > FLT_MAX ? static_cast<float>(std::copysign(HUGE_VAL, d)) : static_cast<float>(d);
            return true;
        }
        case static_cast<int>(Type::String): {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            v.type = Type::String;
            v.s.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            return true;
        }
        default: return false;
    }
}

// Opens the file, sets it up and loads every row into the cache.
OpenResult OpenDb(Store& s, std::string& error) {
    int rc = sqlite3_open_v2(s.file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = Message(s.db, rc);
        CloseDb(s);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);
    const auto fail = [&](int code) {
        // The message is copied before CloseDb, which frees the connection that holds it.
        error = Message(s.db, code);
        CloseDb(s);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
        " WITHOUT ROWID;";
    rc = sqlite3_exec(s.db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A "prefs" table of another shape is as unusable as a damaged one.
        const OpenResult r = fail(rc);
        // Example: a prefs table without a value column passes CREATE TABLE IF NOT EXISTS
        // untouched, then the SELECT fails with SQLITE_ERROR. fail() alone would call that Failed,
        // and the file would stay in the way at each start.
        return (rc & 0xFF) == SQLITE_ERROR ? OpenResult::Damaged : r;
    }
    std::string key;
    Value value;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (ReadRow(select, key, value)) s.cache.insert_or_assign(key, value);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        s.cache.clear();
        return fail(rc);
    }

    const struct {
        sqlite3_stmt** st;
        const char* sql;
    } statements[] = {
        {&s.upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&s.erase, "DELETE FROM prefs WHERE key = ?1"},
        {&s.eraseAll, "DELETE FROM prefs"},
    };
    for (const auto& st : statements) {
        rc = sqlite3_prepare_v2(s.db, st.sql, -1, st.st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

// Renames the file (and its write-ahead log) to "<file>.damaged-<unix time>".
void MoveAside(const fs::path& file, const std::string& reason) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::string stem = file.string() + ".damaged-" + std::to_string(now);
    std::string target = stem;
    std::error_code ec;
    // Two damaged files within one second get different names: after .damaged-100 comes
    // .damaged-100-2, then .damaged-100-3.
    for (int n = 2; fs::exists(target, ec); ++n) target = stem + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        Log::Error("PlayerPrefs: damaged store " + file.string() + " (" + reason +
                   ") could not be moved aside: " + ec.message() + "; removing it");
        fs::remove(file, ec);
    } else {
        Log::Error("PlayerPrefs: damaged store " + file.string() + " (" + reason + ") moved to " + target);
    }
    // A log left from the old file must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) {
            // SQLite looks for a log under the main file's name plus the suffix, so using the same
            // target name keeps the moved pair together.
            fs::rename(side, target + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
    }
    fs::remove(file.string() + "-shm", ec);
}

// Callers hold the mutex. The previous store's cache and owed writes are dropped here, which is
// why Recover moves the cache out beforehand.
bool OpenLocked(Store& s, const fs::path& file) {
    CloseDb(s);
    s.cache.clear();
    s.pending.clear();
    s.pendingClear = false;
    s.failing = false;
    s.file = file;
    // Set even if opening fails, so EnsureOpen does not try again on each call.
    s.attempted = true;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string error = StoreCheck::FindDamage(file);
    OpenResult r = error.empty() ? OpenDb(s, error) : OpenResult::Damaged;
    if (r == OpenResult::Damaged) {
        MoveAside(file, error);
        r = OpenDb(s, error);
    }
    if (r != OpenResult::Ok) {
        Log::Error("PlayerPrefs: cannot open " + file.string() + " (" + error + "); keeping values in memory only");
        s.cache.clear();
        return false;
    }
    return true;
}

void EnsureOpen(Store& s) {
    if (!s.attempted) {
        OpenLocked(s, fs::path(Application::persistentDataPath()) / "prefs.db");
    } else if (s.released) {
        s.released = false;
        const fs::path file = s.file;
        OpenLocked(s, file);
    }
}

// SQLITE_STATIC lets SQLite use the caller's bytes without copying them; that holds because the
// bindings are cleared before the function returns.
bool WriteRow(Store& s, std::string_view key, const Value& v) {
    sqlite3_stmt* st = s.upsert;
    sqlite3_bind_text(st, 1, Data(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, static_cast<int>(v.type));
    switch (v.type) {
        case Type::Int: sqlite3_bind_int(st, 3, v.i); break;
        case Type::Float: sqlite3_bind_double(st, 3, v.f); break;
        case Type::String:
            sqlite3_bind_text(st, 3, Data(v.s), static_cast<int>(v.s.size()), SQLITE_STATIC);
            break;
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

bool Exec(Store& s, const char* sql) { return sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A delete that matches no row ends in SQLITE_DONE as well, so removing a key that never reached
// the disk succeeds.
bool EraseRow(Store& s, std::string_view key) {
    sqlite3_bind_text(s.erase, 1, Data(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s.erase);
    sqlite3_reset(s.erase);
    sqlite3_clear_bindings(s.erase);
    return rc == SQLITE_DONE;
}

// Damage found while running: start a fresh file and owe it everything in memory, which holds
// every value set so far.
void Recover(Store& s, int rc) {
    const std::string reason = Message(s.db, rc);
    // Moved out first, since OpenLocked empties the cache; the saved values then win over any the
    // reopened file holds.
    auto saved = std::move(s.cache);
    CloseDb(s);
    MoveAside(s.file, reason);
    const fs::path file = s.file;
    OpenLocked(s, file);
    for (auto& [k, v] : saved) s.cache.insert_or_assign(k, v);
    s.pendingClear = true;
    for (const auto& entry : s.cache) s.pending.insert(entry.first);
}

// One transaction with every write still owed. SQLite rolls a failed one back whole, so what
// was stored before stays as it was and the owed writes wait for the next commit.
bool CommitOnce(Store& s) {
    if (!Exec(s, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // The clear comes before the rows. After a failed DeleteAll and then SetInt("a", 1), the
    // transaction deletes everything and writes a; the other order would lose a.
    if (s.pendingClear) {
        ok = sqlite3_step(s.eraseAll) == SQLITE_DONE;
        sqlite3_reset(s.eraseAll);
    }
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const auto found = s.cache.find(*it);
        // The cache decides: a key found there is written with its latest value, a missing one is
        // erased.
        ok = found != s.cache.end() ? WriteRow(s, *it, found->second) : EraseRow(s, *it);
    }
    if (ok && Exec(s, "COMMIT")) return true;
    // Read before ROLLBACK, which would replace the connection's error code.
    const int rc = sqlite3_extended_errcode(s.db);
    sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    s.lastError = rc;
    return false;
}

// Whether everything set so far is on disk.
bool CommitPending(Store& s) {
    if (!s.db) return false;  // memory only: nothing is ever saved
    if (s.pending.empty() && !s.pendingClear) return true;
    bool ok = CommitOnce(s);
    // Only damage leads to a new file; after a full disk, for example, the owed writes simply wait
    // for the next call. Recover can leave db null when no fresh file could be opened, and the
    // second commit is then skipped.
    if (!ok && IsDamage(s.lastError)) {
        Recover(s, s.lastError);
        ok = s.db && CommitOnce(s);
    }
    if (!ok) {
        if (!s.failing)
            Log::Error("PlayerPrefs: could not save " + std::to_string(s.pending.size()) + " value(s) to " +
                       s.file.string() + ": " + std::string(sqlite3_errstr(s.lastError)) + "; kept to retry");
        s.failing = true;
        return false;
    }
    if (s.failing) Log::Info("PlayerPrefs: the values kept after a failed save are on disk now");
    s.failing = false;
    s.pending.clear();
    s.pendingClear = false;
    return true;
}

// The cache changes even if the commit fails, so a false result still leaves the new value
// readable in this session.
bool Set(std::string_view key, Value v) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    auto it = s.cache.find(key);
    if (it == s.cache.end()) it = s.cache.emplace(std::string(key), Value{}).first;
    it->second = std::move(v);
    s.pending.insert(it->first);
    return CommitPending(s);
}

// The pointer leads into the cache and may be used only under the lock; the getters copy the value
// before they let go of it.
const Value* Find(Store& s, std::string_view key, Type type) {
    EnsureOpen(s);
    const auto it = s.cache.find(key);
    return it != s.cache.end() && it->second.type == type ? &it->second : nullptr;
}

}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    std::lock_guard lock(S().mutex);
    const Value* v = Find(S(), key, Type::Int);
    return v ? v->i : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(S().mutex);
    // After SetInt("a", 5), GetFloat("a", 1.5f) gives 1.5: types are matched, not converted.
    const Value* v = Find(S(), key, Type::Float);
    return v ? v->f : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    std::lock_guard lock(S().mutex);
    const Value* v = Find(S(), key, Type::String);
    return v ? v->s : defaultValue;
}

bool PlayerPrefs::SetInt(std::string_view key, int32_t value) { return Set(key, Value{Type::Int, value, 0, {}}); }
bool PlayerPrefs::SetFloat(std::string_view key, float value) { return Set(key, Value{Type::Float, 0, value, {}}); }
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Set(key, Value{Type::String, 0, 0, std::string(value)});
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    // Looks at the key alone, so it can be true while a getter of another type returns its
    // default.
    return s.cache.find(key) != s.cache.end();
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    const auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        // Recorded before the erase, which destroys the string that it->first refers to.
        s.pending.insert(it->first);
        s.cache.erase(it);
    }
    return CommitPending(s);
}

bool PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    s.cache.clear();
    s.pending.clear();
    s.pendingClear = true;
    return CommitPending(s);
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    return CommitPending(s);
}

bool PlayerPrefs::Flush() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Does not open a store just to flush it. True when there is nothing to save, as before the
    // first use or after Release; false when values live in memory only.
    if (!s.db) return !s.attempted || s.released;
    const bool saved = CommitPending(s);
    // Folds the log back into the main file, so that the main file alone holds every value.
    const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // SQLITE_BUSY means another connection holds the checkpoint up; committed values stay in the
    // log, so the result remains that of CommitPending.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Warning("PlayerPrefs: could not fold the log back into " + s.file.string() + ": " + Message(s.db, rc));
    return saved;
}

bool PlayerPrefs::Release() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return !s.attempted || s.released;
    // Values that cannot be saved stay in memory with the store open, for a later try.
    if (!CommitPending(s)) return false;
    CloseDb(s);  // the last connection's close folds the log back and removes it
    s.cache.clear();
    // file is kept, so EnsureOpen reopens the same one and loads the cache anew.
    s.released = true;
    return true;
}

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    std::lock_guard lock(S().mutex);
    return OpenLocked(S(), file);
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // No commit here: owed writes are dropped. Release is the call that saves first.
    CloseDb(s);
    s.cache.clear();
    s.file.clear();
    s.attempted = false;
    s.released = false;
    s.pending.clear();
    s.pendingClear = false;
    s.failing = false;
}

bool PlayerPrefs::IsOpen() {
    std::lock_guard lock(S().mutex);
    return S().db != nullptr;
}

std::filesystem::path PlayerPrefs::FilePath() {
    std::lock_guard lock(S().mutex);
    // Set from the attempt to open onward, so it also names a file that could not be opened.
    return S().file;
}

}  // namespace engine
