#include "engine/storage/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::RawDatabase;
using storage_test::ScratchDir;
using ::testing::HasSubstr;
using testsupport::LogCapture;

using Stored = std::variant<int, float, std::string>;

// Sentinels no case stores, so a getter that answers with them has fallen back to its default.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
constexpr const char* kStringDefault = "default";

void Put(KeyValueStore& store, const std::string& key, const Stored& value) {
    if (const int* number = std::get_if<int>(&value)) store.SetInt(key, *number);
    if (const float* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    if (const std::string* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

// The getter of the value's type returns it exactly (floats bit for bit); the other two return defaults.
void ExpectHolds(const KeyValueStore& store, const std::string& key, const Stored& value) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(store.HasKey(key));
    const int* number = std::get_if<int>(&value);
    const float* real = std::get_if<float>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    EXPECT_EQ(store.GetInt(key, kIntDefault), number ? *number : kIntDefault);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, kFloatDefault)),
              std::bit_cast<std::uint32_t>(real ? *real : kFloatDefault));
    EXPECT_EQ(store.GetString(key, kStringDefault), text ? *text : kStringDefault);
}

void ExpectAbsent(const KeyValueStore& store, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
    EXPECT_EQ(store.GetFloat(key, kFloatDefault), kFloatDefault);
    EXPECT_EQ(store.GetString(key, kStringDefault), kStringDefault);
}

// Tests here hold locks on purpose; their writes need not wait the game's two seconds to fail.
constexpr int kShortWaitMs = 50;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Opens the file expecting a clean start: persistent, and nothing logged.
    std::unique_ptr<KeyValueStore> OpenFile() {
        LogCapture log;
        auto store = KeyValueStore::Open(file, kShortWaitMs);
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
        return store;
    }

    ScratchDir dir;
    fs::path file = dir.path() / KeyValueStore::kFileName;
};

TEST_F(KeyValueStoreTest, EachTypeRoundTripsAcrossReopen) {
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"zero", 0},
        {"lowest int", std::numeric_limits<int>::min()},
        {"highest int", std::numeric_limits<int>::max()},
        {"half", 1.5f},
        {"whole float", 2.0f},
        {"negative zero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"smallest float", std::numeric_limits<float>::denorm_min()},
        {"largest float", std::numeric_limits<float>::max()},
        {"empty string", std::string()},
        {"digits string", std::string("42")},
        {"utf-8 string", std::string("h\xC3\xA9llo w\xC3\xB6rld")},
        {"string with a nul", std::string("a\0b", 3)},
        {"long string", std::string(100000, 'x')},
        {"", std::string("the empty key")},
        {std::string("key\0with nul", 12), 3},
    };
    auto store = OpenFile();
    for (const auto& [key, value] : cases) Put(*store, key, value);
    for (const auto& [key, value] : cases) ExpectHolds(*store, key, value);

    store.reset();
    store = OpenFile();
    for (const auto& [key, value] : cases) ExpectHolds(*store, key, value);
}

TEST_F(KeyValueStoreTest, MissingKeyReadsTheDefault) {
    auto store = OpenFile();
    store->SetInt("other", 1);
    ExpectAbsent(*store, "missing");
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
}

TEST_F(KeyValueStoreTest, AValueMayReplaceOneOfAnotherType) {
    const std::vector<std::pair<Stored, Stored>> cases = {
        {5, std::string("five")},
        {std::string("5"), 5.0f},
        {5.0f, 5},
    };
    auto store = OpenFile();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string key = "key " + std::to_string(i);
        Put(*store, key, cases[i].first);
        Put(*store, key, cases[i].second);
        ExpectHolds(*store, key, cases[i].second);
    }
    store.reset();
    store = OpenFile();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectHolds(*store, "key " + std::to_string(i), cases[i].second);
    }
}

TEST_F(KeyValueStoreTest, DeletionsLastAcrossReopen) {
    auto store = OpenFile();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "three");
    store->DeleteKey("b");
    store->DeleteKey("never stored");
    ExpectAbsent(*store, "b");

    store.reset();
    store = OpenFile();
    ExpectHolds(*store, "a", 1);
    ExpectAbsent(*store, "b");
    ExpectHolds(*store, "c", std::string("three"));
    store->DeleteAll();
    ExpectAbsent(*store, "a");

    store.reset();
    store = OpenFile();
    ExpectAbsent(*store, "a");
    ExpectAbsent(*store, "c");
    store->SetInt("a", 4);
    store.reset();
    store = OpenFile();
    ExpectHolds(*store, "a", 4);
}

TEST_F(KeyValueStoreTest, OpenCreatesMissingFolders) {
    const fs::path nested = dir.path() / "one" / "two" / KeyValueStore::kFileName;
    auto store = KeyValueStore::Open(nested);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), nested);
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(KeyValueStoreTest, InMemoryStoreKeepsValuesWithoutAFile) {
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->file().empty());
    store->SetInt("a", 1);
    store->SetString("a", "one");
    store->Save();
    ExpectHolds(*store, "a", std::string("one"));
    store->DeleteAll();
    ExpectAbsent(*store, "a");
}

TEST_F(KeyValueStoreTest, NaNIsRefusedAndThePreviousValueStays) {
    auto store = OpenFile();
    store->SetFloat("speed", 1.5f);
    {
        LogCapture log;
        store->SetFloat("speed", std::nanf(""));
        store->SetFloat("fresh", std::nanf(""));
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0].tag, "storage");
        EXPECT_THAT(log.lines[0].message, HasSubstr("'speed'"));
    }
    ExpectHolds(*store, "speed", 1.5f);
    ExpectAbsent(*store, "fresh");
    store.reset();
    store = OpenFile();
    ExpectHolds(*store, "speed", 1.5f);
}

// While another connection holds the write lock every write that reaches SQLite fails and says so, which
// shows exactly which writes were skipped.
TEST_F(KeyValueStoreTest, OnlyAnIdenticalValueSkipsTheWrite) {
    struct Case {
        const char* name;
        Stored before;
        Stored after;
        bool writes;
    };
    const Case cases[] = {
        {"same int", 100, 100, false},
        {"same string", std::string("red"), std::string("red"), false},
        {"same float", 0.25f, 0.25f, false},
        {"other int", 100, 101, true},
        {"float equal to the int", 100, 100.0f, true},
        {"string spelling the int", 100, std::string("100"), true},
        {"zero of the other sign", 0.0f, -0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = OpenFile();
        store->DeleteAll();
        Put(*store, "best", c.before);
        {
            RawDatabase holder(file);
            holder.Exec("BEGIN IMMEDIATE");
            LogCapture log;
            Put(*store, "best", c.after);
            EXPECT_EQ(log.lines.size(), c.writes ? 1u : 0u);
            holder.Exec("ROLLBACK");
        }
        ExpectHolds(*store, "best", c.after);
        store->Save();
        store.reset();
        store = OpenFile();
        ExpectHolds(*store, "best", c.after);
    }
}

TEST_F(KeyValueStoreTest, FailedWritesChangeMemoryAndSaveRetriesThem) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> whileLocked;
        std::string loggedKey;                           // what the error line names
        std::function<void(KeyValueStore&)> afterwards;  // before Save(), with the lock gone
        std::map<std::string, int> expected;             // every key after reopening
    };
    const std::vector<Case> cases = {
        {"set",
         [](KeyValueStore& s) { s.SetInt("a", 5); },
         "'a'",
         [](KeyValueStore&) {},
         {{"a", 5}, {"b", 2}}},
        {"delete", [](KeyValueStore& s) { s.DeleteKey("a"); }, "'a'", [](KeyValueStore&) {}, {{"b", 2}}},
        {"delete all then set",
         [](KeyValueStore& s) { s.DeleteAll(); },
         "all values",
         [](KeyValueStore& s) { s.SetInt("c", 3); },
         {{"c", 3}}},
    };
    auto intsIn = [](const KeyValueStore& store) {
        std::map<std::string, int> ints;
        for (const char* key : {"a", "b", "c"}) {
            if (store.HasKey(key)) ints[key] = store.GetInt(key);
        }
        return ints;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = OpenFile();
        store->DeleteAll();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        {
            RawDatabase holder(file);
            holder.Exec("BEGIN IMMEDIATE");
            LogCapture log;
            c.whileLocked(*store);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].level, LogLevel::Error);
            EXPECT_EQ(log.lines[0].tag, "storage");
            EXPECT_THAT(log.lines[0].message, HasSubstr(c.loggedKey));
            EXPECT_THAT(log.lines[0].message, HasSubstr("locked"));
            store->Save();
            EXPECT_EQ(log.lines.size(), 2u) << "a retry that fails again says so";
            holder.Exec("ROLLBACK");
        }
        {
            LogCapture log;
            c.afterwards(*store);
            EXPECT_EQ(intsIn(*store), c.expected) << "memory follows every write, saved or not";
            store->Save();
            ASSERT_EQ(log.lines.size(), 1u) << "the retry that works says so, once";
            EXPECT_EQ(log.lines[0].level, LogLevel::Log);
            EXPECT_THAT(log.lines[0].message, HasSubstr("takes writes again"));
            EXPECT_EQ(store->unsavedCount(), 0);
            EXPECT_EQ(store->status(), "");
        }
        store.reset();
        store = OpenFile();
        EXPECT_EQ(intsIn(*store), c.expected);
    }
}

TEST_F(KeyValueStoreTest, RowsItCannotLoadReadAsDefaultsAndAreKeptBeforeTheGameChangesThem) {
    OpenFile().reset();
    {
        RawDatabase raw(file);
        raw.Exec(
            "INSERT INTO kv VALUES ('blob', x'00ff'), ('null', NULL), ('wide int', 4294967296), "
            "('wide negative', -4294967296), ('huge real', 1e300), ('kept', 7); "
            "INSERT INTO kv VALUES (x'6b6579', 1)");
    }
    auto rowsKept = [this] {
        RawDatabase raw(file);
        return raw.First(
            "SELECT group_concat(key || '=' || value || ' (' || reason || ')', '; ') FROM "
            "(SELECT * FROM kv_kept ORDER BY key)");
    };
    LogCapture log;
    auto store = KeyValueStore::Open(file, kShortWaitMs);
    std::vector<std::string> warnings;
    for (const LogLine& line : log.lines) {
        EXPECT_EQ(line.level, LogLevel::Warning) << line.message;
        EXPECT_EQ(line.tag, "storage");
        warnings.push_back(line.message);
    }
    // One line per cause, each naming its first row and that row's value.
    EXPECT_THAT(warnings,
                ::testing::UnorderedElementsAre(
                    HasSubstr("'blob' holds 2 bytes, binary data, not an int, a float or a string;"),
                    HasSubstr("'null' holds NULL, an empty (NULL) value;"),
                    HasSubstr("'huge real' holds 1.0000000000000001e+300, a number beyond the float range;"),
                    AllOf(HasSubstr("'wide int' holds 4294967296, an integer outside the int range"),
                          HasSubstr("and 1 more")),
                    HasSubstr("holds 1 row whose key is not text")));
    ExpectHolds(*store, "kept", 7);
    for (const char* key : {"blob", "null", "wide int", "wide negative", "huge real", "key"}) {
        ExpectAbsent(*store, key);
    }
    store->Save();
    EXPECT_EQ(rowsKept(), "no such table: kv_kept") << "nothing is copied before the game writes";

    // A write and a counter each replace an odd row; the old rows survive in kv_kept.
    log.lines.clear();
    store->SetInt("wide int", 1);
    EXPECT_EQ(store->AddInt("wide negative", 5, 10), 15) << "an unreadable balance counts as missing";
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0].message, HasSubstr("'wide int' (4294967296, an integer outside the int range)"));
    EXPECT_THAT(log.lines[1].message, HasSubstr("'wide negative' (-4294967296"));
    EXPECT_EQ(rowsKept(),
              "wide int=4294967296 (an integer outside the int range); "
              "wide negative=-4294967296 (an integer outside the int range)");
    store->SetInt("wide int", 2);
    EXPECT_EQ(rowsKept(),
              "wide int=4294967296 (an integer outside the int range); "
              "wide negative=-4294967296 (an integer outside the int range)")
        << "a value the store could read is not kept";

    store.reset();
    log.lines.clear();
    store = KeyValueStore::Open(file, kShortWaitMs);
    EXPECT_EQ(log.lines.size(), 4u) << "the remaining odd rows are left as they were";
    ExpectHolds(*store, "wide int", 2);
    ExpectHolds(*store, "wide negative", 15);
}

// A row holding 99999999999 (an integer outside the int range) under each key, in a file the store then
// opens; the load's one warning is dropped.
std::unique_ptr<KeyValueStore> OpenWithOddRows(const fs::path& file,
                                               std::initializer_list<const char*> keys) {
    KeyValueStore::Open(file, kShortWaitMs).reset();
    {
        RawDatabase raw(file);
        for (const char* key : keys)
            raw.Exec(std::string("INSERT INTO kv VALUES ('") + key + "', 99999999999)");
    }
    LogCapture log;
    auto store = KeyValueStore::Open(file, kShortWaitMs);
    EXPECT_EQ(log.lines.size(), 1u) << "the load names the odd rows";
    return store;
}

std::string KeptCount(const fs::path& file) {
    RawDatabase raw(file);
    if (raw.First("SELECT count(*) FROM sqlite_master WHERE name = 'kv_kept'") == "0") return "0";
    return raw.First("SELECT count(*) FROM kv_kept");
}

TEST_F(KeyValueStoreTest, ACounterChangeTheFileRefusesKeepsNoCopyOfAnOddRow) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> refused;  // a call the file's statement turns down
    };
    const Case cases[] = {
        {"spending more than the missing balance",
         [](KeyValueStore& s) { EXPECT_FALSE(s.TakeInt("odd", 5, 0)); }},
        {"a best below the missing one", [](KeyValueStore& s) { EXPECT_EQ(s.RaiseInt("odd", 3, 10), 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseFile = dir.path() / (std::string(c.name) + ".db");
        auto store = OpenWithOddRows(caseFile, {"odd"});
        LogCapture log;
        for (int i = 0; i < 3; ++i) c.refused(*store);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
        EXPECT_EQ(KeptCount(caseFile), "0");
        EXPECT_EQ(RawDatabase(caseFile).First("SELECT value FROM kv WHERE key = 'odd'"), "99999999999");
        ExpectAbsent(*store, "odd");

        // The first change that does replace the row still keeps it, once.
        EXPECT_TRUE(store->TakeInt("odd", 5, 10));
        EXPECT_EQ(store->GetInt("odd"), 5);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines.empty() ? "" : log.lines.back().message,
                    HasSubstr("'odd' (99999999999, an integer outside the int range)"));
        EXPECT_EQ(KeptCount(caseFile), "1");
    }
}

TEST_F(KeyValueStoreTest, DeletingARowItCouldNotLoadRemovesItAndKeepsACopy) {
    auto store = OpenWithOddRows(file, {"odd", "other"});
    LogCapture log;
    store->DeleteKey("odd");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_THAT(log.lines[0].message, HasSubstr("kept the old value of 'odd' (99999999999"));
    EXPECT_EQ(RawDatabase(file).First("SELECT group_concat(key) FROM kv"), "other");
    EXPECT_EQ(RawDatabase(file).First("SELECT key || '=' || value FROM kv_kept"), "odd=99999999999");

    store->DeleteKey("odd");
    EXPECT_EQ(log.lines.size(), 1u) << "a second delete finds nothing to keep";
    EXPECT_EQ(KeptCount(file), "1");
    store.reset();
    log.lines.clear();
    store = KeyValueStore::Open(file, kShortWaitMs);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0].message, HasSubstr("'other' holds 99999999999"));
    EXPECT_THAT(log.lines[0].message, ::testing::Not(HasSubstr("more values like it")));
}

// Sets or unsets the variables for its lifetime and puts the old values back afterwards.
class EnvironmentOverride {
public:
    explicit EnvironmentOverride(std::map<std::string, std::optional<std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Apply(name, value);
        }
    }
    ~EnvironmentOverride() {
        for (const auto& [name, value] : saved) Apply(name, value);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::map<std::string, std::optional<std::string>> saved;  // the values before, nullopt when unset
};

TEST(KeyValueStoreDataDirTest, FollowsTheXdgRulesThenThePasswdEntry) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        const char* passwdHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"xdg set", "/xdg/data", "/home/player", "/home/pw", "/xdg/data/cardrive"},
        {"xdg unset", nullptr, "/home/player", "/home/pw", "/home/player/.local/share/cardrive"},
        {"xdg empty", "", "/home/player", "/home/pw", "/home/player/.local/share/cardrive"},
        {"xdg relative", "relative/data", "/home/player", "/home/pw", "/home/player/.local/share/cardrive"},
        {"home unset", nullptr, nullptr, "/home/pw", "/home/pw/.local/share/cardrive"},
        {"home empty", nullptr, "", "/home/pw", "/home/pw/.local/share/cardrive"},
        {"only xdg", "/xdg/data", nullptr, nullptr, "/xdg/data/cardrive"},
        {"no home anywhere", nullptr, nullptr, "", ""},
        {"nothing at all", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyValueStore::DataDirFor(c.xdgDataHome, c.home, c.passwdHome), c.expected);
    }
}

TEST(KeyValueStoreDataDirTest, WithoutHomeInTheEnvironmentAsksThePasswdEntry) {
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir || !*entry->pw_dir) GTEST_SKIP() << "this user has no passwd home";
    const fs::path passwdHome = entry->pw_dir;
    {
        EnvironmentOverride environment({{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}});
        EXPECT_EQ(KeyValueStore::DefaultDataDir(), passwdHome / ".local" / "share" / "cardrive");
    }
    EnvironmentOverride environment({{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", std::nullopt}});
    EXPECT_EQ(KeyValueStore::DefaultDataDir(), fs::path("/xdg/data/cardrive"));
}

TEST(KeyValueStoreDataDirTest, NoFolderAtAllMeansAStoreInMemoryThatSaysSo) {
    LogCapture log;
    auto store = KeyValueStore::OpenIn({});
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_THAT(log.lines[0].message, HasSubstr("HOME"));
    EXPECT_EQ(store->status(),
              "Progress is not being saved this session: no folder for saved games was found.");
    store->SetInt("STR_COINS", 3);
    EXPECT_EQ(store->GetInt("STR_COINS"), 3);

    ScratchDir dir;
    auto inFolder = KeyValueStore::OpenIn(dir.path() / "data");
    EXPECT_TRUE(inFolder->persistent());
    EXPECT_EQ(inFolder->file(), dir.path() / "data" / KeyValueStore::kFileName);
    EXPECT_EQ(inFolder->status(), "");
}

}  // namespace
}  // namespace engine
