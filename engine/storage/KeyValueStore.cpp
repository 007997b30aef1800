#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "storage";
// A tool inspecting the file may hold its lock for a moment; waiting longer would stall frames.
constexpr int kBusyTimeoutMs = 100;
// Past this many taken names something else is wrong; better to give up than to loop.
constexpr int kMaxAsideAttempts = 10000;
constexpr const char* kMemoryOnly = "values live in memory only this session";

std::string QuotedPath(const fs::path& path) {
    return "'" + path.string() + "'";
}
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Errors that come from the machine around the file (locks, memory, permissions, space) say nothing
// about its content; moving a good file aside for them would hide the player's progress.
bool BlamesFile(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
            return false;
        default:
            return true;
    }
}

std::string Message(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

struct Rows {
    int code = SQLITE_OK;
    std::string error;               // SQLite's message when code is not SQLITE_OK
    std::vector<std::string> texts;  // the first column of every row
};

Rows Query(sqlite3* db, const char* sql) {
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    rows.code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rows.code == SQLITE_OK) {
        const int stepped = sqlite3_step(statement);
        if (stepped == SQLITE_DONE) break;
        if (stepped != SQLITE_ROW) {
            rows.code = stepped;
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.texts.emplace_back(text ? text : "");
    }
    if (rows.code != SQLITE_OK) rows.error = Message(db, rows.code);
    sqlite3_finalize(statement);
    return rows;
}

// An empty file is a database with no pages yet; anything else must start with SQLite's magic string.
bool LooksLikeDatabase(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";
    char header[sizeof kMagic] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return true;
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    return got == 0 || (got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0);
}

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
        if (!Occupied(target) && !Occupied(WithSuffix(target, kCompanions[0])) &&
            !Occupied(WithSuffix(target, kCompanions[1]))) {
            break;
        }
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!Occupied(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            error =
                "moved it to " + QuotedPath(target) + " but not its " + companion + " file: " + ec.message();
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

}  // namespace

KeyValueStore::KeyValueStore(fs::path file, sqlite3* connection) : path(std::move(file)), db(connection) {}

KeyValueStore::~KeyValueStore() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_finalize(eraseAll);
    sqlite3_close(db);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore({}, nullptr));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
    if (file.empty()) {
        Log::Error(kTag, std::string("no file name given for the store; ") + kMemoryOnly);
        return OpenInMemory();
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error(kTag, "cannot create the folder " + QuotedPath(file.parent_path()) + " (" + ec.message() +
                             "); " + kMemoryOnly);
        return OpenInMemory();
    }

    OpenFailure failure;
    if (auto store = TryOpen(file, failure)) return store;
    const std::string bad = QuotedPath(file) + " is not a usable store (" + failure.reason + ")";
    if (!failure.blamesFile) {
        Log::Error(kTag, bad + "; " + kMemoryOnly);
        return OpenInMemory();
    }
    std::string moveError;
    const fs::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        Log::Error(kTag, bad + " and could not be set aside (" + moveError + "); " + kMemoryOnly);
        return OpenInMemory();
    }
    OpenFailure fresh;
    if (auto store = TryOpen(file, fresh)) {
        Log::Error(kTag, bad + "; kept it as " + QuotedPath(aside) + " and started from defaults");
        return store;
    }
    Log::Error(kTag, bad + "; kept it as " + QuotedPath(aside) +
                         " but a fresh store cannot be created there (" + fresh.reason + "); " + kMemoryOnly);
    return OpenInMemory();
}

std::unique_ptr<KeyValueStore> KeyValueStore::TryOpen(const fs::path& file, OpenFailure& failure) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    // A file created just now holds nothing worth keeping, so only an existing one is ever blamed.
    auto fail = [&](int code, std::string reason) {
        failure.blamesFile = existed && BlamesFile(code);
        failure.reason = std::move(reason);
        return std::unique_ptr<KeyValueStore>();
    };
    if (existed && !fs::is_regular_file(status)) return fail(SQLITE_CANTOPEN, "it is not a regular file");
    // SQLite opens a -wal it finds before it reads the file's header, and rebuilds the -shm index from
    // it; a file that is plainly no database is turned away first so its companions stay untouched.
    if (existed && !LooksLikeDatabase(file)) return fail(SQLITE_NOTADB, "it is not an SQLite database");

    sqlite3* connection = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owns the connection from here on, also when opening failed and it only carries the message.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, connection));
    if (opened != SQLITE_OK) return fail(opened, Message(connection, opened));

    // Until the file has proven sound, closing must not checkpoint: that would write a suspect -wal
    // into the very file that is about to be kept aside with its original bytes.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    if (sqlite3_db_readonly(connection, "main") == 1) return fail(SQLITE_READONLY, "it is read-only");

    const Rows integrity = Query(connection, "PRAGMA integrity_check");
    if (integrity.code != SQLITE_OK) return fail(integrity.code, integrity.error);
    if (integrity.texts.empty() || integrity.texts.front() != "ok") {
        return fail(SQLITE_CORRUPT,
                    "integrity check: " + (integrity.texts.empty() ? "no answer" : integrity.texts.front()));
    }

    // Checked before anything is changed: a foreign database must be kept aside exactly as it was.
    const Rows kind = Query(connection, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE");
    if (kind.code != SQLITE_OK) return fail(kind.code, kind.error);
    if (!kind.texts.empty()) {
        const Rows columns =
            Query(connection, "SELECT name || ' ' || upper(type) || ' ' || pk FROM pragma_table_info('kv')");
        if (columns.code != SQLITE_OK) return fail(columns.code, columns.error);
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
    for (const char* sql : {"PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID"}) {
        const Rows done = Query(connection, sql);
        if (done.code != SQLITE_OK) return fail(done.code, done.error);
    }

    if (const int prepared = store->PrepareStatements(); prepared != SQLITE_OK) {
        return fail(prepared, Message(connection, prepared));
    }
    store->Load();
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

int KeyValueStore::PrepareStatements() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &upsert},
        {"DELETE FROM kv WHERE key = ?1", &erase},
        {"DELETE FROM kv", &eraseAll},
    };
    for (const auto& [sql, statement] : statements) {
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

void KeyValueStore::Load() {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
    int ignored = 0;
    std::string firstIgnored;
    auto ignore = [&](std::string key) {
        if (ignored++ == 0) firstIgnored = std::move(key);
    };
    while (code == SQLITE_OK) {
        const int stepped = sqlite3_step(select);
        if (stepped != SQLITE_ROW) {
            if (stepped != SQLITE_DONE) code = stepped;
            break;
        }
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            ignore("(a key that is not text)");
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(select, 1);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    ignore(std::move(key));
                } else {
                    values.emplace(std::move(key), static_cast<int>(number));
                }
                break;
            }
            case SQLITE_FLOAT: {
                const double number = sqlite3_column_double(select, 1);
                if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) {
                    ignore(std::move(key));
                } else {
                    values.emplace(std::move(key), static_cast<float>(number));
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values.emplace(std::move(key),
                               std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
                break;
            }
            default:
                ignore(std::move(key));
        }
    }
    if (code != SQLITE_OK) {
        Log::Error(kTag, "reading " + QuotedPath(path) + " stopped early (" + Message(db, code) +
                             "); the values not read start from defaults");
    }
    sqlite3_finalize(select);
    if (ignored > 0) {
        Log::Warning(kTag, QuotedPath(path) + " holds " + std::to_string(ignored) +
                               " values that are not an int, a float or a string (first: " +
                               Quoted(firstIgnored) + "); they read as defaults");
    }
}

fs::path KeyValueStore::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // The XDG rules say a relative value is to be ignored.
        if (const fs::path data(xdg); data.is_absolute()) return data / "cardrive";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "cardrive";
    }
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return (ec ? fs::path() : here) / "cardrive-data";
}

template <class T>
const T* KeyValueStore::Find(std::string_view key) const {
    const auto found = values.find(key);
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

bool KeyValueStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error(kTag, "refused to store NaN under " + Quoted(key) + "; it keeps its previous value");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto found = values.find(key);
    if (found != values.end() && Identical(found->second, value) && !unsavedKeys.contains(key)) return;
    if (found == values.end()) {
        found = values.emplace(std::string(key), std::move(value)).first;
    } else {
        found->second = std::move(value);
    }
    if (db && !Sync(found->first)) {
        Log::Error(kTag, "could not save " + Quoted(key) + " to " + QuotedPath(path) + ": " + lastError);
    }
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end() && !unsavedKeys.contains(key)) return;
    if (found != values.end()) values.erase(found);
    if (db && !Sync(std::string(key))) {
        Log::Error(kTag, "could not delete " + Quoted(key) + " from " + QuotedPath(path) + ": " + lastError);
    }
}

void KeyValueStore::DeleteAll() {
    values.clear();
    if (!db) return;
    unsavedKeys.clear();
    unsavedClear = !Step(eraseAll);
    if (unsavedClear) {
        Log::Error(kTag, "could not delete all values from " + QuotedPath(path) + ": " + lastError);
    }
}

void KeyValueStore::Save() {
    if (!db || (!unsavedClear && unsavedKeys.empty())) return;
    if (unsavedClear) {
        if (!SyncAll()) {
            Log::Error(kTag, "still cannot rewrite " + QuotedPath(path) +
                                 " after deleting all values: " + lastError);
        }
        return;
    }
    const std::set<std::string, std::less<>> retry = std::move(unsavedKeys);
    unsavedKeys.clear();
    int failed = 0;
    std::string firstFailed;
    for (const std::string& key : retry) {
        if (!Sync(key) && failed++ == 0) firstFailed = key;
    }
    if (failed > 0) {
        Log::Error(kTag, "still cannot save " + std::to_string(failed) + " values to " + QuotedPath(path) +
                             " (first: " + Quoted(firstFailed) + "): " + lastError);
    }
}

bool KeyValueStore::Sync(const std::string& key) {
    const auto found = values.find(key);
    sqlite3_stmt* statement = found == values.end() ? erase : upsert;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (found != values.end()) {
        const Value& value = found->second;
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 2, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 2, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const bool saved = Step(statement);
    if (saved) {
        unsavedKeys.erase(key);
    } else {
        unsavedKeys.insert(key);
    }
    return saved;
}

bool KeyValueStore::SyncAll() {
    const Rows begun = Query(db, "BEGIN IMMEDIATE");
    bool saved = begun.code == SQLITE_OK;
    if (!saved) lastError = begun.error;
    if (saved) saved = Step(eraseAll);
    for (auto entry = values.begin(); saved && entry != values.end(); ++entry) saved = Sync(entry->first);
    if (saved) {
        const Rows committed = Query(db, "COMMIT");
        saved = committed.code == SQLITE_OK;
        if (!saved) lastError = committed.error;
    }
    if (!saved && !sqlite3_get_autocommit(db)) Query(db, "ROLLBACK");
    unsavedClear = !saved;
    unsavedKeys.clear();
    if (!saved) {
        for (const auto& entry : values) unsavedKeys.insert(entry.first);
    }
    return saved;
}

bool KeyValueStore::Step(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) lastError = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    // The bindings point into strings the caller owns; none may outlive this call.
    sqlite3_clear_bindings(statement);
    // Should a failure ever leave a transaction open, every later write would join it and never reach
    // the disk.
    if (!done && !sqlite3_get_autocommit(db)) Query(db, "ROLLBACK");
    return done;
}

}  // namespace engine
