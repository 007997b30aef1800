#pragma once
// A persistent table of named integers, floats and strings: the game's saved preferences and progress.
//
// Every value lives in memory for reads and, for a store opened on a file, in one SQLite table
// `kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID` whose SQLite type (integer, real, text) is the
// value's type. Reads never touch SQLite. Each write commits on its own before returning (WAL journal,
// synchronous=FULL), so a crash or kill right after a setter returns loses nothing; writing a value
// identical in type and bits to the stored one touches no disk at all.
//
// Nothing here throws and nothing stops the game. A write that fails logs one "storage" error and the
// in-memory value changes anyway; the failed row is retried by the next write of that key or by
// Save(). A file that is not a usable store is renamed aside (never overwritten or deleted) and a
// fresh one replaces it; when no file can be used at all the store runs in memory for the session. An
// empty file counts as a new store, as it does for SQLite: a crash right after creating it leaves one.
// A file locked by another process is left alone, and this session runs in memory.
// A float getter reads only floats, an int getter only ints: a value of another type reads as the
// default. NaN is refused (SQLite would turn it into NULL) and the previous value stays.
//
// Not thread-safe: only the main thread may use a store.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The store's file name inside DefaultDataDir().
    static constexpr const char* kFileName = "prefs.db";

    // Opening. Open() creates missing parent directories and always returns a usable store.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<KeyValueStore> OpenInMemory();
    // $XDG_DATA_HOME/cardrive when that is absolute, else $HOME/.local/share/cardrive, else
    // ./cardrive-data.
    static std::filesystem::path DefaultDataDir();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Reads, from memory. A missing key or a value of another type reads as `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Writes, each durable when it returns. A value may replace one of another type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Retries writes that failed earlier; with none pending it returns at once.
    void Save();

    // Where the values live. An in-memory store has an empty path.
    const std::filesystem::path& file() const { return path; }
    bool persistent() const { return db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;

    // Why a file could not be opened, and whether the file itself is to blame (so it goes aside).
    struct OpenFailure {
        bool blamesFile = false;
        std::string reason;
    };

    KeyValueStore(std::filesystem::path file, sqlite3* connection);

    // Opening: a ready store, or null with `failure` filled in.
    static std::unique_ptr<KeyValueStore> TryOpen(const std::filesystem::path& file, OpenFailure& failure);
    int PrepareStatements();
    void Load();

    // The value under `key` when it has type T.
    template <class T>
    const T* Find(std::string_view key) const;

    // Writing: memory first, then the row. The bool ones return false with `lastError` set; callers log.
    void Set(std::string_view key, Value value);
    // Makes the key's row match memory: written, or deleted when the key is absent.
    bool Sync(const std::string& key);
    // Replaces every row with memory's values, for a DeleteAll whose write failed.
    bool SyncAll();
    bool Step(sqlite3_stmt* statement);

    std::filesystem::path path;                        // the database file; empty in memory
    sqlite3* db = nullptr;                             // null for an in-memory store
    sqlite3_stmt* upsert = nullptr;                    // ?1 key, ?2 value
    sqlite3_stmt* erase = nullptr;                     // ?1 key
    sqlite3_stmt* eraseAll = nullptr;                  // no parameters
    std::map<std::string, Value, std::less<>> values;  // every usable value in the file
    std::set<std::string, std::less<>> unsavedKeys;    // rows whose last write failed
    bool unsavedClear = false;                         // a DeleteAll whose write failed
    std::string lastError;                             // SQLite's message for the last failure
};

}  // namespace engine
