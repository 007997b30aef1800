#pragma once
// A persistent table of named integers, floats and strings: the game's saved preferences and progress.
//
// Every value lives in memory for reads and, for a store opened on a file, in one SQLite table
// `kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID` whose SQLite type (integer, real, text) is the
// value's type. Reads never touch SQLite. Each write commits on its own before returning (WAL journal,
// synchronous=FULL), so a crash or kill right after a setter returns loses nothing; writing a value
// identical in type and bits to the stored one touches no disk at all.
//
// Counters. AddInt, TakeInt and RaiseInt change a stored integer in one statement that reads and
// writes the file's row under its write lock, so several games sharing one data folder each see
// their change land; memory then takes the file's answer. Plain setters write memory's value and
// would undo another process's change, so wallet-like values must only ever change through these.
//
// Faults. Nothing here throws and nothing stops the game.
// - Damage to the file's content (not a database, malformed pages, a failed integrity check, another
//   program's tables) moves the file and its -wal/-shm aside as "<file>.corrupt-<date>[-n]" (never
//   overwritten or deleted) and a fresh store replaces it. An empty file counts as a new store, as it
//   does for SQLite: a crash right after creating it leaves one.
// - Any other failure at opening (a lock held past the busy wait, a full disk, permissions, a broken
//   -wal/-shm, an I/O error) leaves every file exactly as it was and runs the session in memory.
// - A write that fails after a clean start (busy, full, read-only, I/O) keeps the change in memory
//   and retries it at the next write, at Save(), and at the latest when the store closes.
// Each of these logs one "storage" line when it starts, and status() holds a sentence for the player
// until it is over.
//
// Rows the store cannot load (an integer outside the int range, a real beyond float, NULL, a blob)
// read as defaults and stay in the file untouched. When the game first replaces or deletes one, the
// old row is copied, in the same transaction, into `kv_kept(key, value, reason, keptAt)` and a
// warning gives its value.
//
// A float getter reads only floats, an int getter only ints: a value of another type reads as the
// default. NaN is refused (SQLite would turn it into NULL) and the previous value stays.
//
// Not thread-safe: only the main thread may use a store.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The store's file name inside its data folder.
    static constexpr const char* kFileName = "prefs.db";
    // How long a write waits for another process's lock before it counts as failed: long enough for
    // another game's commit or a tool's quick look, short enough to stay a hitch.
    static constexpr int kBusyWaitMs = 2000;
    // How long a retry waits while earlier writes are known to be failing: the game goes on and tries
    // again at the next write. Closing waits the full kBusyWaitMs once more, as the last chance.
    static constexpr int kRetryWaitMs = 100;

    // Opening. Both always return a usable store. Open() creates missing parent directories;
    // `busyWaitMs` is for tests that hold locks on purpose.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file,
                                               int busyWaitMs = kBusyWaitMs);
    // kFileName inside `folder`; an empty folder (no data folder could be found) gives a store in
    // memory, with one line and a status for the player.
    static std::unique_ptr<KeyValueStore> OpenIn(const std::filesystem::path& folder);
    static std::unique_ptr<KeyValueStore> OpenInMemory();
    // $XDG_DATA_HOME/cardrive when that is absolute, else $HOME/.local/share/cardrive, else the
    // passwd entry's home directory + /.local/share/cardrive; empty when none of them is known.
    static std::filesystem::path DefaultDataDir();
    // The same rule over given values; a null or empty one counts as unset.
    static std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home,
                                            const char* passwdHome);

    // Retries what is still unsaved; what still fails is logged as lost.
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

    // Counters: a balance that never goes below 0 and saturates at the top of the int range. The
    // stored value counts as `ifMissing` when the key is missing or holds no int, as 0 when negative.
    // Returns the balance now in memory (the file's, unless the write is waiting for a retry).
    int AddInt(std::string_view key, int delta, int ifMissing);
    // Spends `amount` when the balance holds it; otherwise writes nothing and returns false. Memory
    // takes the file's balance either way.
    bool TakeInt(std::string_view key, int amount, int ifMissing);
    // A best value: stores `value` only when it beats the stored one (missing or not an int: as
    // `ifMissing`). Returns the best now in memory.
    int RaiseInt(std::string_view key, int value, int ifMissing);

    // Where the values live. An in-memory store has an empty path.
    const std::filesystem::path& file() const { return path; }
    bool persistent() const { return db != nullptr; }
    // One short sentence for the player when their progress is not safe on disk (this session runs in
    // memory, changes wait for a retry, or a damaged file was replaced); empty otherwise, also for a
    // store opened in memory on purpose.
    std::string status() const;
    // Changes that failed to reach the file and wait for a retry.
    int unsavedCount() const;

private:
    using Value = std::variant<int, float, std::string>;

    // Why a file could not be opened, and whether its content is to blame (so it goes aside).
    struct OpenFailure {
        bool blamesFile = false;
        int code = 0;      // SQLite result code
        int sysErrno = 0;  // the system's errno behind it, 0 when none
        std::string reason;
    };

    // A change that failed to reach the file, replayed by the next retry. `Row` makes the row match
    // memory; `Add` adds `amount` to the stored counter; `Raise` lifts the stored value to `amount`.
    struct Pending {
        enum class Kind { Row, Add, Raise } kind = Kind::Row;
        int amount = 0;
        int ifMissing = 0;
    };

    // A row that Load could not take: what it holds and why, for the log and kv_kept.
    struct Unloaded {
        std::string shown;   // the value as a person would read it
        std::string reason;  // "an integer outside the int range", ...
    };

    // The outcome of one counter statement.
    enum class Outcome { Changed, Refused, Failed };

    KeyValueStore(std::filesystem::path file, sqlite3* connection);

    // Opening: a ready store, or null with `failure` filled in.
    static std::unique_ptr<KeyValueStore> TryOpen(const std::filesystem::path& file, int busyWaitMs,
                                                  OpenFailure& failure);
    static std::unique_ptr<KeyValueStore> InMemoryBecause(std::string notice);
    int PrepareStatements();
    void Load();
    // Reads the file's row for `key` into memory (another process may have changed it).
    void Refresh(const std::string& key);
    // Puts a row's value into memory, or records why it cannot be.
    void Take(const std::string& key, sqlite3_stmt* row, int column);

    // The value under `key` when it has type T.
    template <class T>
    const T* Find(std::string_view key) const;

    // Writing: memory first, then the row. The bool ones return false with the failure recorded.
    void Set(std::string_view key, Value value);
    // Makes the key's row match memory: written, or deleted when the key is absent.
    bool Sync(const std::string& key);
    // Replaces every row with memory's values, for a DeleteAll.
    bool SyncAll();
    // Runs a counter statement bound to key ?1, amount ?2, ifMissing ?3; `result` gets RETURNING.
    Outcome Count(sqlite3_stmt* statement, const std::string& key, int amount, int ifMissing, int& result);
    // Runs `write` (returning an Outcome), in one transaction with copies of the keys' unloaded rows
    // into kv_kept when there are any, or when `batch` asks for one anyway. The copies are committed
    // only with a write that Changed the file; a Refused one leaves kv_kept as it was.
    template <class Write>
    Outcome KeepingAside(const std::vector<std::string>& keys, bool batch, Write write);
    static Outcome Written(bool saved) { return saved ? Outcome::Changed : Outcome::Failed; }
    bool Step(sqlite3_stmt* statement);
    bool Exec(const char* sql);

    // Failure bookkeeping.
    bool RetryPending(bool lastChance = false);  // true when nothing is pending any more
    bool Replay(const std::string& key, const Pending& change);
    void Queue(const std::string& key, Pending change);
    void Failed(std::string_view what);
    void Recovered();

    std::filesystem::path path;                             // the database file; empty in memory
    sqlite3* db = nullptr;                                  // null for an in-memory store
    int busyWaitMs = kBusyWaitMs;                           // how long a first attempt waits for a lock
    sqlite3_stmt* upsert = nullptr;                         // ?1 key, ?2 value
    sqlite3_stmt* erase = nullptr;                          // ?1 key
    sqlite3_stmt* eraseAll = nullptr;                       // no parameters
    sqlite3_stmt* selectOne = nullptr;                      // ?1 key
    sqlite3_stmt* addCounter = nullptr;                     // ?1 key, ?2 delta, ?3 ifMissing
    sqlite3_stmt* takeCounter = nullptr;                    // ?1 key, ?2 amount, ?3 ifMissing
    sqlite3_stmt* raiseBest = nullptr;                      // ?1 key, ?2 value, ?3 ifMissing
    std::map<std::string, Value, std::less<>> values;       // every usable value in the file
    std::map<std::string, Unloaded, std::less<>> unloaded;  // rows kept out of `values`
    std::map<std::string, Pending, std::less<>> pending;    // changes whose write failed
    bool unsavedClear = false;                              // a DeleteAll whose write failed
    bool failing = false;                                   // a failure has been logged and not yet overcome
    int lastCode = 0;                                       // SQLite's result code for the last failure
    int lastErrno = 0;                                      // and the system's errno behind it
    std::string lastError;                                  // SQLite's message for the last failure
    std::string memoryNotice;                               // why this session runs in memory, for the player
    bool replacedDamaged = false;                           // Open moved a damaged file aside
};

}  // namespace engine
