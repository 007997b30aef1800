/*
 * Keeps ints, floats and strings in a map in memory that answers all reads, and mirrors changes
 * into an SQLite file when there is one. Opening checks the file, moves a damaged one aside and
 * tries a fresh one, and falls back to memory alone when no file can be used. A write first
 * retries the changes that failed before, then runs its own statement, copying an old unreadable
 * value aside first. Counters are computed by SQL on the stored row and memory takes the result. A
 * change that fails stays queued for the next write, Save or the destructor.
 */
#include "engine/storage/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "storage";
// Past this many taken names something else is wrong; better to give up than to loop.
constexpr int kMaxAsideAttempts = 10000;
constexpr const char* kMemoryOnly = "values live in memory only this session";
// Start of the notice shown to the player; InMemoryBecause adds the cause and a full stop, as in
// "Progress is not being saved this session: the disk is full."
constexpr const char* kNotSaved = "Progress is not being saved this session: ";
constexpr const char* kNoFolder = "no folder for saved games was found";

// The stored value as a counter (?3 is the caller's value for a missing key, already at least 0) and
// as a plain int; a row the mirror would not load counts as missing, so the file and memory agree.
#define STORED_INT_SQL                                                                                    \
    "(CASE WHEN typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND 2147483647 THEN ?3 ELSE " \
    "value END)"
// A stored -5 counts as 0 and a stored text counts as ?3, the same answers the memory path gets
// from max(GetInt(...), 0).
#define COUNTER_SQL "max(" STORED_INT_SQL ", 0)"
// SQLite adds in 64 bits, so two ints cannot overflow before the clamp: 2147483647 + 1 comes back
// as 2147483647, and 30 - 50 as 0.
#define SATURATED_SQL(x) "min(max(" x ", 0), 2147483647)"

// Each one statement, so the read and the write happen under one write lock.
constexpr const char* kAddSql =
    "INSERT INTO kv(key, value) VALUES(?1, " SATURATED_SQL("?3 + ?2") ") "
    "ON CONFLICT(key) DO UPDATE SET value = " SATURATED_SQL(COUNTER_SQL " + ?2") " RETURNING value";
// SELECT ... WHERE offers a row only when there is a balance to take from: the default's, or the
// stored one's, which the conflict clause then checks.
constexpr const char* kTakeSql =
    "INSERT INTO kv(key, value) SELECT ?1, " SATURATED_SQL("?3 - ?2") " "
    "WHERE ?3 >= ?2 OR EXISTS (SELECT 1 FROM kv WHERE key = ?1) "
    "ON CONFLICT(key) DO UPDATE SET value = " SATURATED_SQL(COUNTER_SQL " - ?2") " WHERE " COUNTER_SQL " >= ?2 "
    "RETURNING value";
// Yields a row only when the value rises. With no row stored, ?2 = 5 against a default ?3 = 10
// inserts nothing; against a stored 3 it writes 5 and returns it. EXISTS lets a stored row through
// to the conflict clause even when ?2 does not beat the default.
constexpr const char* kRaiseSql =
    "INSERT INTO kv(key, value) SELECT ?1, ?2 WHERE ?2 > ?3 OR EXISTS (SELECT 1 FROM kv WHERE key = ?1) "
    "ON CONFLICT(key) DO UPDATE SET value = ?2 WHERE " STORED_INT_SQL " < ?2 RETURNING value";

#undef SATURATED_SQL
#undef COUNTER_SQL
#undef STORED_INT_SQL

std::string QuotedPath(const fs::path& path) {
    return "'" + path.string() + "'";
}
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Appends to the file name itself; the `/` operator would make the suffix a new path component.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Callers do the sum in long long and narrow it here, so it stops at the int limits instead of
// wrapping. Counters pass 0 as `low`.
int Saturated(long long value, long long low = std::numeric_limits<int>::min()) {
    return static_cast<int>(std::clamp<long long>(value, low, std::numeric_limits<int>::max()));
}

// Only the file's own content is to blame for these. Locks, memory, permissions, space, a broken
// companion file or a failing disk say nothing about what the file holds; moving a good file aside
// for them would hide the player's progress.
bool BlamesFile(int code) {
    // Extended result codes keep the primary code in their low byte: 267, a kind of
    // SQLITE_CORRUPT, gives 11 after the mask.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What went wrong, in the player's words.
std::string CauseFor(int code, int sysErrno) {
    // Checked before the switch because a full disk can also surface as a general I/O error, and
    // only errno then tells the two apart.
    if (sysErrno == ENOSPC || sysErrno == EDQUOT || (code & 0xff) == SQLITE_FULL) return "the disk is full";
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the saved game";
        case SQLITE_NOMEM:
            return "the computer is out of memory";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return "the game may not write its saved game";
        default:
            break;
    }
    if (sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS)
        return "the game may not write its saved game";
    return "the disk reported an error";
}

// Without a connection there is no recorded message, so the general text for the code is used.
std::string Message(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

struct Rows {
    int code = SQLITE_OK;
    std::string error;               // SQLite's message when code is not SQLITE_OK
    std::vector<std::string> texts;  // the first column of every row
};

// Runs one statement to its end and collects its first column. It is also used for statements that
// return nothing, which simply leave `texts` empty. When preparing fails the loop is skipped and
// the error is reported the same way.
Rows Query(sqlite3* db, const char* sql) {
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    rows.code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rows.code == SQLITE_OK) {
        const int stepped = sqlite3_step(statement);
        if (stepped == SQLITE_DONE) break;
        if (stepped != SQLITE_ROW) {
            rows.code = sqlite3_extended_errcode(db);
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // A NULL column gives a null pointer, which std::string must not be built from; it becomes
        // an empty text.
        rows.texts.emplace_back(text ? text : "");
    }
    // The message belongs to the connection's latest failure, so it is copied before anything else
    // is called on the connection.
    if (rows.code != SQLITE_OK) rows.error = Message(db, rows.code);
    sqlite3_finalize(statement);
    return rows;
}

// An empty file is a database with no pages yet; anything else must start with SQLite's magic string.
bool LooksLikeDatabase(const fs::path& file) {
    // The array's size is 16, closing zero byte included, and that zero is part of the file header
    // too. A file of 1 to 15 bytes therefore fails the test below, while one of 0 bytes passes.
    static constexpr char kMagic[] = "SQLite format 3";
    char header[sizeof kMagic] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return true;  // unreadable: SQLite will say why, and that is not the content's fault
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    return got == 0 || (got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0);
}

// Looks at the link itself, so a dangling symlink counts as taken. A lookup that fails for another
// reason also counts as taken, because rename would silently replace an existing file.
bool Occupied(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `file` and its -wal/-shm companions to a name no file has yet. Returns the new name, or an
// empty path with `error` set. The companions must move too: a fresh database deletes a -wal it finds
// next to itself, and the old -wal may hold the newest values of the file being kept.
fs::path MoveAside(const fs::path& file, std::string& error) {
    static constexpr const char* kCompanions[] = {"-wal", "-shm"};
    const fs::path base = WithSuffix(file, ".corrupt-" + TimeStamp());
    fs::path target;
    for (int attempt = 0;; ++attempt) {
        if (attempt == kMaxAsideAttempts) {
            error = "no free name next to it";
            return {};
        }
        target = attempt == 0 ? base : WithSuffix(base, "-" + std::to_string(attempt));
        // All three names must be free, or moving a companion could overwrite one kept from an
        // earlier time. The second try adds "-1" to the stamped name, the third "-2".
        if (!Occupied(target) && !Occupied(WithSuffix(target, kCompanions[0])) &&
            !Occupied(WithSuffix(target, kCompanions[1]))) {
            break;
        }
    }
    std::error_code ec;
    // The main file goes first. If this fails nothing has moved, and the companions still sit
    // beside the file they belong to.
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        // Companions are optional; a database that was closed properly usually has none.
        if (!Occupied(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            error =
                "moved it to " + QuotedPath(target) + " but not its " + companion + " file: " + ec.message();
            // The main file has already moved by now, which is why the message names its new
            // place. The empty result keeps Open from creating a fresh database beside the
            // companion left behind.
            return {};
        }
    }
    return target;
}

bool Identical(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bits, not ==: -0.0 must still reach the disk after 0.0.
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string PasswdHome() {
    // sysconf gives -1 when the system names no limit, hence the fixed size as a fallback.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) {
        return {};
    }
    // `pw_dir` points into `buffer`; returning a std::string copies it before the buffer goes
    // away.
    return found->pw_dir;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path file, sqlite3* connection) : path(std::move(file)), db(connection) {}

// Makes one last attempt at the queued changes with the full busy wait, then logs what is lost. A
// failed retry means a clear or at least one pending key is left, so `pending.begin()` is valid
// whenever `unsavedClear` is false.
KeyValueStore::~KeyValueStore() {
    if (db && !RetryPending(true)) {
        const std::string what =
            unsavedClear
                ? "deleting all values"
                : std::to_string(pending.size()) + " changes (first: " + Quoted(pending.begin()->first) + ")";
        Log::Error(kTag, "closing " + QuotedPath(path) + " without " + what +
                             ", which could not be saved: " + lastError);
    }
    // sqlite3_close refuses a connection that still has statements, so they are finalized first.
    // Those never prepared are null, which finalize accepts, as close does for a memory-only
    // store.
    for (sqlite3_stmt* statement : {upsert, erase, eraseAll, selectOne, addCounter, takeCounter, raiseBest}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// A null `db` is what marks a store as memory only: the setters update `values` and return before
// touching SQL or the queue.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore({}, nullptr));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemoryBecause(std::string notice) {
    auto store = OpenInMemory();
    store->memoryNotice = kNotSaved + std::move(notice) + ".";
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenIn(const fs::path& folder) {
    if (folder.empty()) {
        Log::Error(kTag,
                   std::string("found no folder for the saved game (XDG_DATA_HOME and HOME are unset and "
                               "the user has no home directory); ") +
                       kMemoryOnly);
        return InMemoryBecause(kNoFolder);
    }
    return Open(folder / kFileName);
}

// Does not return null: each failure ends in a memory-only store with a notice. Only a file whose
// content is to blame is moved aside, after which opening is tried once more at the same path.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file, int busyWaitMs) {
    if (file.empty()) {
        Log::Error(kTag, std::string("no file name given for the store; ") + kMemoryOnly);
        return InMemoryBecause(kNoFolder);
    }
    std::error_code ec;
    // A bare file name has no parent to create; `ec` then stays clear and the check below passes.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error(kTag, "cannot create the folder " + QuotedPath(file.parent_path()) + " (" + ec.message() +
                             "); " + kMemoryOnly);
        return InMemoryBecause(CauseFor(SQLITE_CANTOPEN, ec.value()));
    }

    OpenFailure failure;
    // The failed attempt's connection is closed when TryOpen returns, so the file is no longer
    // held open here when MoveAside renames it.
    if (auto store = TryOpen(file, busyWaitMs, failure)) return store;
    const std::string bad = QuotedPath(file) + " is not a usable store (" + failure.reason + ")";
    if (!failure.blamesFile) {
        Log::Error(kTag, bad + "; left it as it is, " + kMemoryOnly);
        return InMemoryBecause(CauseFor(failure.code, failure.sysErrno));
    }
    std::string moveError;
    const fs::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        Log::Error(kTag, bad + " and could not be set aside (" + moveError + "); " + kMemoryOnly);
        return InMemoryBecause("the saved game is damaged and could not be set aside");
    }
    OpenFailure fresh;
    if (auto store = TryOpen(file, busyWaitMs, fresh)) {
        Log::Error(kTag, bad + "; kept it as " + QuotedPath(aside) + " and started from defaults");
        // Lets status() tell the player that the old progress was set aside, although this store
        // works normally.
        store->replacedDamaged = true;
        return store;
    }
    Log::Error(kTag, bad + "; kept it as " + QuotedPath(aside) +
                         " but a fresh store cannot be created there (" + fresh.reason + "); " + kMemoryOnly);
    return InMemoryBecause(CauseFor(fresh.code, fresh.sysErrno));
}

// Goes from checks that leave the file alone to steps that write to it: file type and header,
// connection, integrity, table layout, then journal mode, table creation, statements and loading.
// Each failure goes through `fail`, which fills `failure` and returns null.
std::unique_ptr<KeyValueStore> KeyValueStore::TryOpen(const fs::path& file, int busyWaitMs,
                                                      OpenFailure& failure) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    sqlite3* connection = nullptr;
    // A file created just now holds nothing worth keeping, so only an existing one is ever blamed.
    auto fail = [&](int code, std::string reason) {
        failure.blamesFile = existed && BlamesFile(code);
        failure.code = code;
        // Read while the connection is still open: `store` closes it only after this return value
        // is made. Failures before the open have no connection and report 0.
        failure.sysErrno = connection ? sqlite3_system_errno(connection) : 0;
        failure.reason = std::move(reason);
        return std::unique_ptr<KeyValueStore>();
    };
    // SQLITE_NOTADB makes BlamesFile true, so a folder in the file's place is renamed like a
    // damaged file.
    if (existed && !fs::is_regular_file(status)) return fail(SQLITE_NOTADB, "it is not a regular file");
    // SQLite opens a -wal it finds before it reads the file's header, and rebuilds the -shm index from
    // it; a file that is plainly no database is turned away first so its companions stay untouched.
    if (existed && !LooksLikeDatabase(file)) return fail(SQLITE_NOTADB, "it is not an SQLite database");

    const int opened =
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owns the connection from here on, also when opening failed and it only carries the message.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, connection));
    // Extended codes are not switched on yet, so the detailed code is asked for explicitly.
    if (opened != SQLITE_OK) return fail(sqlite3_extended_errcode(connection), Message(connection, opened));
    sqlite3_extended_result_codes(connection, 1);

    // Until the file has proven sound, closing must not checkpoint: that would write a suspect -wal
    // into the very file that is about to be kept aside with its original bytes.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection, busyWaitMs);
    store->busyWaitMs = busyWaitMs;
    // SQLite may fall back to a read-only connection when it cannot open the file for writing.
    // That is a matter of permissions, so the file is left in place.
    if (sqlite3_db_readonly(connection, "main") == 1) return fail(SQLITE_READONLY, "it is read-only");

    const Rows integrity = Query(connection, "PRAGMA integrity_check");
    if (integrity.code != SQLITE_OK) return fail(integrity.code, integrity.error);
    // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
    // the first one goes into the log.
    if (integrity.texts.empty() || integrity.texts.front() != "ok") {
        return fail(SQLITE_CORRUPT,
                    "integrity check: " + (integrity.texts.empty() ? "no answer" : integrity.texts.front()));
    }

    // Checked before anything is changed: a foreign database must be kept aside exactly as it was.
    const Rows kind = Query(connection, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE");
    if (kind.code != SQLITE_OK) return fail(kind.code, kind.error);
    // No table named kv is fine for an empty database, which gets one below. If anything else is
    // in there, the file belongs to another program.
    if (kind.texts.empty()) {
        const Rows others = Query(connection, "SELECT name FROM sqlite_master ORDER BY name LIMIT 1");
        if (others.code != SQLITE_OK) return fail(others.code, others.error);
        if (!others.texts.empty()) {
            return fail(SQLITE_NOTADB,
                        "it holds another program's tables, such as " + Quoted(others.texts[0]));
        }
    } else {
        const Rows columns =
            Query(connection, "SELECT name || ' ' || upper(type) || ' ' || pk FROM pragma_table_info('kv')");
        if (columns.code != SQLITE_OK) return fail(columns.code, columns.error);
        // Each text is name, type and primary key position joined by spaces. `value` has no
        // declared type, so its empty middle part leaves two spaces: "value" + " " + "" + " " +
        // "0".
        const std::vector<std::string> expected = {"key TEXT 1", "value  0"};
        if (kind.texts != std::vector<std::string>{"table"} || columns.texts != expected) {
            return fail(SQLITE_CORRUPT, "its kv table has an unexpected shape");
        }
    }

    const Rows journal = Query(connection, "PRAGMA journal_mode=WAL");
    if (journal.code != SQLITE_OK) return fail(journal.code, journal.error);
    if (journal.texts.empty() || journal.texts.front() != "wal") {
        Log::Warning(kTag,
                     QuotedPath(file) + " cannot use a write-ahead log; writes stay durable but are slower");
    }
    // FULL makes each commit reach the disk before the write returns. `value` has no type on
    // purpose of storage: SQLite then converts nothing, and float 2.0 does not come back as int 2.
    for (const char* sql : {"PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID"}) {
        const Rows done = Query(connection, sql);
        if (done.code != SQLITE_OK) return fail(done.code, done.error);
    }

    // Must follow the table's creation, because preparing a statement that names a missing table
    // fails.
    if (const int prepared = store->PrepareStatements(); prepared != SQLITE_OK) {
        return fail(prepared, Message(connection, prepared));
    }
    store->Load();
    // The file has passed every check, so closing may again fold the log into it.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

// Prepares the statements kept for the life of the store. Stopping at the first error is enough:
// TryOpen drops the store, and its destructor finalizes those already made.
int KeyValueStore::PrepareStatements() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &upsert},
        {"DELETE FROM kv WHERE key = ?1", &erase},
        {"DELETE FROM kv", &eraseAll},
        {"SELECT value FROM kv WHERE key = ?1", &selectOne},
        {kAddSql, &addCounter},
        {kTakeSql, &takeCounter},
        {kRaiseSql, &raiseBest},
    };
    for (const auto& [sql, statement] : statements) {
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

// Files one column under `values` when it fits an int, a float or a string, and otherwise under
// `unloaded` with a printable form and a reason. It does not remove older entries of the key;
// Refresh does that before calling it.
void KeyValueStore::Take(const std::string& key, sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(row, column);
            // SQLite integers have 64 bits. 3000000000 would change its value when narrowed, so it
            // is set aside instead.
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                unloaded[key] = {std::to_string(number), "an integer outside the int range"};
            } else {
                values[key] = static_cast<int>(number);
            }
            return;
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(row, column);
            // Converting a finite double beyond the float range is undefined, so 1e300 is set
            // aside. Infinity has a float counterpart and passes.
            if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.17g", number);
                unloaded[key] = {shown, "a number beyond the float range"};
            } else {
                values[key] = static_cast<float>(number);
            }
            return;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            // The length comes from SQLite, so a string with zero bytes inside survives whole.
            values[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
            return;
        }
        case SQLITE_NULL:
            unloaded[key] = {"NULL", "an empty (NULL) value"};
            return;
        default:
            unloaded[key] = {std::to_string(sqlite3_column_bytes(row, column)) + " bytes",
                             "binary data, not an int, a float or a string"};
    }
}

// Fills `values` and `unloaded` from the table, then logs what could not be used. A read error
// does not fail the opening: the rows read so far stay, and the other keys answer with defaults.
void KeyValueStore::Load() {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
    int keysNotText = 0;
    while (code == SQLITE_OK) {
        const int stepped = sqlite3_step(select);
        if (stepped != SQLITE_ROW) {
            if (stepped != SQLITE_DONE) code = stepped;
            break;
        }
        // Checked before reading the key, since sqlite3_column_text would convert a binary key and
        // make it look like an ordinary name.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            ++keysNotText;
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        Take(std::string(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0))), select, 1);
    }
    if (code != SQLITE_OK) {
        Log::Error(kTag, "reading " + QuotedPath(path) + " stopped early (" + Message(db, code) +
                             "); the values not read start from defaults");
    }
    sqlite3_finalize(select);

    // One line per kind of problem, naming the first row of that kind with its value.
    std::map<std::string, std::pair<std::string, int>> byReason;  // reason -> first key, count
    for (const auto& [key, row] : unloaded) {
        auto [entry, added] = byReason.try_emplace(row.reason, key, 0);
        // The count starts at 0 and is raised for the first key as well, so three values of one
        // kind log the first "and 2 more values like it".
        ++entry->second.second;
    }
    for (const auto& [reason, first] : byReason) {
        const Unloaded& row = unloaded.find(first.first)->second;
        std::string line =
            QuotedPath(path) + ": " + Quoted(first.first) + " holds " + row.shown + ", " + reason;
        if (first.second > 1) line += " (and " + std::to_string(first.second - 1) + " more values like it)";
        Log::Warning(kTag,
                     line +
                         "; it reads as the default, and the stored value is kept aside before anything "
                         "replaces it");
    }
    if (keysNotText > 0) {
        Log::Warning(kTag,
                     QuotedPath(path) + " holds " + std::to_string(keysNotText) +
                         (keysNotText == 1 ? " row" : " rows") +
                         " whose key is not text; the game cannot name them and leaves them as they are");
    }
}

// Replaces memory's view of one key with the file's, after a statement there refused a change
// because the stored value decided otherwise. If the row is gone the key is forgotten, and if
// reading fails memory stays as it was.
void KeyValueStore::Refresh(const std::string& key) {
    sqlite3_bind_text(selectOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int code = sqlite3_step(selectOne);
    if (code == SQLITE_ROW || code == SQLITE_DONE) {
        values.erase(key);
        unloaded.erase(key);
        if (code == SQLITE_ROW) Take(key, selectOne, 0);
    }
    sqlite3_reset(selectOne);
    sqlite3_clear_bindings(selectOne);
}

// Takes its inputs as arguments and reads no environment itself. An absolute "/data" gives
// "/data/cardrive"; a relative or empty value falls through to the home folders, and with none of
// those the result is empty, which OpenIn turns into a memory-only store.
fs::path KeyValueStore::DataDirFor(const char* xdgDataHome, const char* home, const char* passwdHome) {
    if (xdgDataHome && *xdgDataHome) {
        // The XDG rules say a relative value is to be ignored.
        if (const fs::path data(xdgDataHome); data.is_absolute()) return data / "cardrive";
    }
    for (const char* base : {home, passwdHome}) {
        if (base && *base) return fs::path(base) / ".local" / "share" / "cardrive";
    }
    return {};
}

fs::path KeyValueStore::DefaultDataDir() {
    const char* home = std::getenv("HOME");
    // Only asked when the environment gives no answer: a service or a cron job may run without HOME.
    const std::string passwd = home && *home ? std::string() : PasswdHome();
    // An empty `passwd` counts as no answer in DataDirFor. The string must stay alive through this
    // call, as only its pointer is passed.
    return DataDirFor(std::getenv("XDG_DATA_HOME"), home, passwd.c_str());
}

template <class T>
const T* KeyValueStore::Find(std::string_view key) const {
    const auto found = values.find(key);
    // get_if gives null for another type, so a key holding a float reads as missing to GetInt;
    // nothing is converted.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// True whatever the type, so a key can exist while a getter of another type still returns its
// default. A row that could not be loaded does not count.
bool KeyValueStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// Empty means there is nothing to tell. The order matters: being memory only outranks changes
// still waiting, and those outrank the earlier replacement of a damaged file.
std::string KeyValueStore::status() const {
    if (!memoryNotice.empty()) return memoryNotice;
    if (unsavedClear || !pending.empty()) {
        return "Some progress is not saved yet: " + CauseFor(lastCode, lastErrno) +
               ". The game keeps trying.";
    }
    if (replacedDamaged) return "The saved game was damaged; a copy was kept and a new one started.";
    return {};
}

// A waiting clear counts as one change, however many values its rewrite will carry.
int KeyValueStore::unsavedCount() const {
    return static_cast<int>(pending.size()) + (unsavedClear ? 1 : 0);
}

// ---- Writing -----------------------------------------------------------------------------------

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which Take would not load as a value at the next start.
    if (std::isnan(value)) {
        Log::Error(kTag, "refused to store NaN under " + Quoted(key) + "; it keeps its previous value");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Memory changes first and keeps the new value whatever the file does. The row is then written at
// once or queued.
void KeyValueStore::Set(std::string_view key, Value value) {
    auto found = values.find(key);
    // An equal value that is still pending goes on, because the file does not have it yet and this
    // call is another chance to save it.
    if (found != values.end() && Identical(found->second, value) && !pending.contains(key)) return;
    if (found == values.end()) {
        found = values.emplace(std::string(key), std::move(value)).first;
    } else {
        found->second = std::move(value);
    }
    if (!db) return;
    const std::string name = found->first;
    // This write supersedes whatever of this key still waits; the others go first. While they cannot
    // be saved, this one joins them without a second wait for the file.
    pending.erase(name);
    // An empty change stands for the whole row: the retry writes whatever memory holds for the key
    // at that time, so later sets need no entry of their own.
    if (!RetryPending()) return Queue(name, {});
    if (KeepingAside({name}, false, [&] { return Written(Sync(name)); }) == Outcome::Failed) {
        Queue(name, {});
        Failed("save " + Quoted(name) + " to");
    }
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    // A row the store could not load is still the player's, and deleting it goes through kv_kept.
    if (found == values.end() && !pending.contains(key) && !unloaded.contains(key)) return;
    // With the key gone from `values`, Sync chooses the DELETE statement, both now and when a
    // queued deletion is retried.
    if (found != values.end()) values.erase(found);
    if (!db) return;
    const std::string name(key);
    pending.erase(name);
    if (!RetryPending()) return Queue(name, {});
    if (KeepingAside({name}, false, [&] { return Written(Sync(name)); }) == Outcome::Failed) {
        Queue(name, {});
        Failed("delete " + Quoted(name) + " from");
    }
}

// Queued changes are dropped because the clear makes them pointless. `unsavedClear` is set before
// the attempt, so a failure leaves the deletion due and later values are carried along by the full
// rewrite.
void KeyValueStore::DeleteAll() {
    values.clear();
    if (!db) return;
    pending.clear();
    unsavedClear = true;
    if (SyncAll()) return Recovered();
    Failed("delete all values from");
}

// Writes are tried as they are made, so there is work here only after a failure. Unlike Failed,
// which speaks once per outage, this logs at each call that cannot save.
void KeyValueStore::Save() {
    if (!db || (!unsavedClear && pending.empty())) return;
    if (RetryPending()) return;
    const std::string what = unsavedClear ? "rewrite it after deleting all values"
                                          : "save " + std::to_string(pending.size()) +
                                                " changes (first: " + Quoted(pending.begin()->first) + ")";
    Log::Error(kTag, "still cannot " + what + " in " + QuotedPath(path) + ": " + lastError);
}

// Adds to the balance in the file, not to memory's copy, so a change made there by another process
// is not overwritten. The result stays within 0 and the int maximum: 30 with a delta of -50 gives
// 0.
int KeyValueStore::AddInt(std::string_view key, int delta, int ifMissing) {
    ifMissing = std::max(ifMissing, 0);
    const std::string name(key);
    // Older changes must reach the file first, or the sum would start from a stale balance. If
    // they cannot, memory does the sum and the delta is queued.
    if (db && RetryPending()) {
        int result = 0;
        if (KeepingAside({name}, false, [&] { return Count(addCounter, name, delta, ifMissing, result); }) !=
            Outcome::Failed) {
            values[name] = result;
            return result;
        }
        Failed("add to " + Quoted(name) + " in");
    }
    const int balance = Saturated(static_cast<long long>(std::max(GetInt(name, ifMissing), 0)) + delta, 0);
    values[name] = balance;
    // Queues the delta and not the new balance, so a retry still adds to whatever the file holds
    // by then.
    if (db) Queue(name, {Pending::Kind::Add, delta, ifMissing});
    return balance;
}

// Spends only when the balance covers the whole amount: 30 stored and 50 asked returns false and
// changes nothing. The check and the subtraction are one statement, so two processes cannot both
// spend the same balance.
bool KeyValueStore::TakeInt(std::string_view key, int amount, int ifMissing) {
    ifMissing = std::max(ifMissing, 0);
    const std::string name(key);
    if (db && RetryPending()) {
        int result = 0;
        const Outcome outcome =
            KeepingAside({name}, false, [&] { return Count(takeCounter, name, amount, ifMissing, result); });
        if (outcome != Outcome::Failed) {
            if (outcome == Outcome::Refused) {
                // Memory may have shown enough while the file had less, so the stored balance is
                // read back before the refusal is reported.
                Refresh(name);
                return false;
            }
            values[name] = result;
            return true;
        }
        Failed("spend from " + Quoted(name) + " in");
    }
    // The file cannot answer; memory's balance decides, and the spend waits for a retry like any write.
    const int balance = std::max(GetInt(name, ifMissing), 0);
    if (balance < amount) return false;
    values[name] = Saturated(static_cast<long long>(balance) - amount, 0);
    // The spend has been granted, so it waits as an addition of -amount, which stops at 0 but is
    // not refused. The negation is done in long long because the lowest int has no positive int
    // counterpart.
    if (db) Queue(name, {Pending::Kind::Add, Saturated(-static_cast<long long>(amount)), ifMissing});
    return true;
}

// Stores `value` only if it beats the stored number, or `ifMissing` where there is none, and
// returns the best of them. The default is not clamped to 0 here, so negative scores compare as
// they are.
int KeyValueStore::RaiseInt(std::string_view key, int value, int ifMissing) {
    const std::string name(key);
    if (db && RetryPending()) {
        int result = 0;
        const Outcome outcome =
            KeepingAside({name}, false, [&] { return Count(raiseBest, name, value, ifMissing, result); });
        if (outcome != Outcome::Failed) {
            if (outcome == Outcome::Refused) {
                Refresh(name);
                // Refused means the file holds an equal or better value, or no row and a default
                // at least as good. After the refresh GetInt answers both cases.
                return GetInt(name, ifMissing);
            }
            values[name] = result;
            return result;
        }
        Failed("save " + Quoted(name) + " to");
    }
    const int best = GetInt(name, ifMissing);
    // A tie writes nothing, matching the strict comparisons in kRaiseSql.
    if (value <= best) return best;
    values[name] = value;
    if (db) Queue(name, {Pending::Kind::Raise, value, ifMissing});
    return value;
}

// Makes the file's row match memory: an existing key is upserted, a missing one deleted. It reads
// memory at the moment it runs, which lets a queued row change carry no value.
bool KeyValueStore::Sync(const std::string& key) {
    const auto found = values.find(key);
    sqlite3_stmt* statement = found == values.end() ? erase : upsert;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (found != values.end()) {
        const Value& value = found->second;
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 2, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            // A float widens to double exactly, so narrowing it in Take gives the same number
            // back.
            sqlite3_bind_double(statement, 2, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            // Bound without a copy, since `text` lives in `values` until Step has run the
            // statement and cleared the binding. An empty string still has a valid pointer, so it
            // is stored as text and not as NULL.
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    return Step(statement);
}

// Empties the table and writes all of memory in one transaction, so an interruption cannot leave
// the file half cleared. Unloaded rows are copied to kv_kept first. Success also settles the
// pending changes, whose results are among the values written.
bool KeyValueStore::SyncAll() {
    std::vector<std::string> odd;
    for (const auto& entry : unloaded) odd.push_back(entry.first);
    const bool saved = KeepingAside(odd, true, [&] {
                           if (!Step(eraseAll)) return Outcome::Failed;
                           for (const auto& entry : values) {
                               if (!Sync(entry.first)) return Outcome::Failed;
                           }
                           return Outcome::Changed;
                       }) == Outcome::Changed;
    if (saved) {
        unsavedClear = false;
        pending.clear();
    }
    return saved;
}

// Runs one of the three counter statements. A returned row means Changed with the new number in
// `result`; finishing without a row means Refused, as when 50 is taken from 30. `result` is left
// alone unless a row came back.
KeyValueStore::Outcome KeyValueStore::Count(sqlite3_stmt* statement, const std::string& key, int amount,
                                            int ifMissing, int& result) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, amount);
    sqlite3_bind_int(statement, 3, ifMissing);
    Outcome outcome = Outcome::Refused;
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        result = sqlite3_column_int(statement, 0);
        outcome = Outcome::Changed;
        // The statement commits only when it runs to its end.
        code = sqlite3_step(statement);
    }
    if (code != SQLITE_DONE) {
        // The details are taken before the statement is reset; status() and the log use them after
        // this call has returned.
        lastCode = sqlite3_extended_errcode(db);
        lastErrno = sqlite3_system_errno(db);
        lastError = sqlite3_errmsg(db);
        outcome = Outcome::Failed;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return outcome;
}

// Runs `write` once the odd rows among `keys` have been copied to kv_kept, with copy and change in
// one transaction.
template <class Write>
KeyValueStore::Outcome KeyValueStore::KeepingAside(const std::vector<std::string>& keys, bool batch,
                                                   Write write) {
    std::vector<std::string> kept;
    for (const std::string& key : keys) {
        if (unloaded.contains(key)) kept.push_back(key);
    }
    // A single statement is its own transaction, so the usual write needs no BEGIN.
    if (kept.empty() && !batch) return write();

    // IMMEDIATE takes the write lock at the start, so waiting for another program happens here and
    // not halfway through the change.
    bool saved = Exec("BEGIN IMMEDIATE");
    if (saved && !kept.empty()) {
        saved = Exec("CREATE TABLE IF NOT EXISTS kv_kept(key TEXT, value, reason TEXT, keptAt TEXT)");
        for (auto key = kept.begin(); saved && key != kept.end(); ++key) {
            sqlite3_stmt* copy = nullptr;
            saved =
                sqlite3_prepare_v2(db,
                                   "INSERT INTO kv_kept(key, value, reason, keptAt) SELECT key, value, ?2, "
                                   "strftime('%Y-%m-%d %H:%M:%S', 'now') FROM kv WHERE key = ?1",
                                   -1, &copy, nullptr) == SQLITE_OK;
            if (saved) {
                const std::string& reason = unloaded.find(*key)->second.reason;
                sqlite3_bind_text(copy, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
                sqlite3_bind_text(copy, 2, reason.data(), static_cast<int>(reason.size()), SQLITE_STATIC);
                saved = Step(copy);
            } else {
                // Nothing to run; the call only records why preparing failed.
                Step(nullptr);
            }
            sqlite3_finalize(copy);
        }
    }
    Outcome outcome = saved ? write() : Outcome::Failed;
    if (outcome == Outcome::Changed && !Exec("COMMIT")) outcome = Outcome::Failed;
    if (outcome != Outcome::Changed) {
        // A refused change left the row as it was: its copy goes too, or every refusal would add one
        // more copy and one more warning about a value the game never touched.
        if (!sqlite3_get_autocommit(db) && !Exec("ROLLBACK")) outcome = Outcome::Failed;
        return outcome;
    }
    for (const std::string& key : kept) {
        const Unloaded& row = unloaded.find(key)->second;
        Log::Warning(kTag, "kept the old value of " + Quoted(key) + " (" + row.shown + ", " + row.reason +
                               ") in the table kv_kept of " + QuotedPath(path) +
                               " before the game changed it");
        // Forgotten only after the commit. After a failure the entry remains, so the retry makes
        // the copy again before replacing the row.
        unloaded.erase(key);
    }
    return Outcome::Changed;
}

// Runs a statement that returns no rows, so only SQLITE_DONE is success. The reset leaves it ready
// for its next use and ends its hold on the database.
bool KeyValueStore::Step(sqlite3_stmt* statement) {
    const bool done = statement && sqlite3_step(statement) == SQLITE_DONE;
    if (!done) {
        lastCode = sqlite3_extended_errcode(db);
        lastErrno = sqlite3_system_errno(db);
        lastError = sqlite3_errmsg(db);
    }
    if (statement) {
        sqlite3_reset(statement);
        // The bindings point into strings the caller owns; none may outlive this call.
        sqlite3_clear_bindings(statement);
    }
    return done;
}

bool KeyValueStore::Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    lastCode = sqlite3_extended_errcode(db);
    lastErrno = sqlite3_system_errno(db);
    lastError = sqlite3_errmsg(db);
    return false;
}

// ---- Failed writes -----------------------------------------------------------------------------

bool KeyValueStore::RetryPending(bool lastChance) {
    if (!unsavedClear && pending.empty()) return true;
    // Ordinary writes use the shorter of the two waits, as the game would otherwise stall at each
    // write while the file is locked. The last attempt at closing may take the full time.
    sqlite3_busy_timeout(db, lastChance ? busyWaitMs : std::min(busyWaitMs, kRetryWaitMs));
    // The clear goes first: run after the single changes, it would delete their rows. SyncAll
    // empties `pending` too, so the loop then has nothing to do.
    bool saved = !unsavedClear || SyncAll();
    while (saved && !pending.empty()) {
        const auto first = pending.begin();
        saved = Replay(first->first, first->second);
        // Erased only once saved. At the first failure the loop ends, and this change and those
        // after it keep their places.
        if (saved) pending.erase(first);
    }
    sqlite3_busy_timeout(db, busyWaitMs);
    if (saved) Recovered();
    return saved;
}

// Applies one queued change. Counter changes run against the file's present value: a queued +5 on
// a balance that became 120 meanwhile gives 125, and memory takes that number.
bool KeyValueStore::Replay(const std::string& key, const Pending& change) {
    if (change.kind == Pending::Kind::Row) {
        return KeepingAside({key}, false, [&] { return Written(Sync(key)); }) != Outcome::Failed;
    }
    sqlite3_stmt* statement = change.kind == Pending::Kind::Add ? addCounter : raiseBest;
    int result = 0;
    const Outcome outcome = KeepingAside(
        {key}, false, [&] { return Count(statement, key, change.amount, change.ifMissing, result); });
    if (outcome == Outcome::Failed) return false;
    if (outcome == Outcome::Changed) {
        values[key] = result;
    } else {
        // A refused raise is settled, not failed, because the file already has something at least
        // as good. Memory adopts it, and the entry may leave the queue.
        Refresh(key);
    }
    return true;
}

void KeyValueStore::Queue(const std::string& key, Pending change) {
    // A full rewrite is due anyway; it writes memory's values, this change included.
    if (unsavedClear) return;
    // Keeps one entry per key, so a long outage grows the queue by keys and not by writes. A
    // second change of a key is folded into the first below.
    const auto [found, added] = pending.try_emplace(key, change);
    if (added) return;
    Pending& queued = found->second;
    if (change.kind == Pending::Kind::Row || queued.kind == Pending::Kind::Row) {
        // Once a whole-row write is involved an amount alone no longer describes the result, so
        // the entry falls back to writing memory's value.
        queued = {};
    } else if (change.kind != queued.kind) {
        queued = {};  // a counter that is also raised: memory's value is the answer
    } else if (change.kind == Pending::Kind::Add) {
        // +5 followed by -3 waits as +2.
        queued.amount = Saturated(static_cast<long long>(queued.amount) + change.amount);
    } else {
        // Raises to 10 and then 7 wait as 10; the lower one could not change the result.
        queued.amount = std::max(queued.amount, change.amount);
    }
}

// Logs the start of an outage only. `failing` silences later failures until Recovered clears it,
// so a locked file does not fill the log.
void KeyValueStore::Failed(std::string_view what) {
    if (failing) return;
    failing = true;
    Log::Error(kTag,
               "could not " + std::string(what) + " " + QuotedPath(path) + " (" + lastError +
                   "); the change is kept in memory and retried at the next write and when the game closes");
}

// Called once nothing is left waiting, and logs only if a failure was reported before. Clearing
// the flag lets the next outage be logged again.
void KeyValueStore::Recovered() {
    if (!failing) return;
    failing = false;
    Log::Info(kTag, QuotedPath(path) + " takes writes again; every change that had failed is saved");
}

}  // namespace engine
