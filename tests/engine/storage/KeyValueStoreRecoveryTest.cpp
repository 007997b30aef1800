/*
 * Puts damaged, foreign or unreachable files where the store belongs and checks what opening does
 * with them. A file that is no usable store must be kept aside unchanged, with one error line and
 * a fresh store in its place, while a locked file or an unusable folder must leave everything
 * where it is and run the session in memory. The parameterized tests share one path: a case
 * prepares the place, a snapshot records it, the store is opened, and the snapshot is compared
 * with what is there afterwards. An empty file counts as a new store, not as damage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/OtherUser.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/engine/storage/StoreFiles.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::ExpectKeeps;
using storage_test::KeptAside;
using storage_test::RawDatabase;
using storage_test::ReadBytes;
using storage_test::ScratchDir;
using storage_test::Snapshot;
using storage_test::WithSuffix;
using storage_test::WriteBytes;
using storage_test::WriteRealStore;
using ::testing::HasSubstr;
using testsupport::LogCapture;

// The same seed gives the same bytes on every run, so a failure can be repeated. Each case takes
// its own seed, so contents that got swapped between files would not compare equal.
std::string Garbage(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

const BadFileCase kBadFiles[] = {
    {"GarbageBytes", [](const fs::path& file) { WriteBytes(file, Garbage(8192, 1)); }},
    {"GarbageWithCompanions",
     [](const fs::path& file) {
         WriteBytes(file, Garbage(8192, 2));
         WriteBytes(WithSuffix(file, "-wal"), Garbage(4096, 3));
         WriteBytes(WithSuffix(file, "-shm"), Garbage(32768, 4));
     }},
    {"TruncatedDatabase",
     [](const fs::path& file) {
         WriteRealStore(file);
         // The first half keeps the SQLite header, so the file still looks like a database at its
         // start but lacks pages that the header counts.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"PageOverwrittenMidFile",
     [](const fs::path& file) {
         WriteRealStore(file);
         // The two size bytes are read as unsigned, since a negative char would spoil the sum.
         // Bytes 0x10 and 0x00 give 16 * 256 + 0 = 4096.
         const std::string bytes = ReadBytes(file);
         // The header stores the page size big-endian at offset 16; the value 1 stands for 65536.
         std::size_t pageSize =
             static_cast<unsigned char>(bytes[16]) * 256u + static_cast<unsigned char>(bytes[17]);
         if (pageSize == 1) pageSize = 65536;
         const std::size_t pages = bytes.size() / pageSize;
         ASSERT_GE(pages, 3u);
         // Opening for both in and out keeps the existing content; out alone would truncate the
         // file to nothing.
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
         // The integer division comes first, so the offset falls on a page boundary. With 3 pages
         // of 4096 bytes, 3 / 2 * 4096 = 4096 is the start of the second page, and the first page,
         // with the header and the schema, stays whole.
         out.seekp(static_cast<std::streamoff>(pages / 2 * pageSize));
         out << Garbage(pageSize, 5);
         ASSERT_TRUE(out.good());
     }},
    {"ForeignTable",
     [](const fs::path& file) {
         RawDatabase raw(file);
         // The table has the store's name but neither a key nor a value column, so finding a table
         // called kv is not enough to accept a file.
         raw.Exec("CREATE TABLE kv(id INTEGER PRIMARY KEY, name TEXT, score REAL)");
         raw.Exec("INSERT INTO kv VALUES (1, 'a', 2)");
     }},
    // Someone else's database that happens to carry the name: not one table of it may change.
    {"AnotherProgramsDatabase",
     [](const fs::path& file) {
         RawDatabase raw(file);
         raw.Exec("CREATE TABLE settings(name TEXT PRIMARY KEY, value TEXT)");
         raw.Exec("INSERT INTO settings VALUES ('theme', 'dark'), ('volume', '7')");
     }},
    {"AnotherProgramsDatabaseInWalMode",
     [](const fs::path& file) {
         RawDatabase raw(file);
         // WAL mode is recorded in the database file itself, so it is still in force when the
         // store opens the file later.
         raw.Exec("PRAGMA journal_mode=WAL; CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
         raw.Exec("INSERT INTO notes(body) VALUES ('keep me')");
     }},
    {"Directory",
     [](const fs::path& file) {
         // The file inside gives the folder content that can be compared after it has been moved.
         fs::create_directories(file);
         WriteBytes(file / "marker", "inside");
     }},
};

class KeyValueStoreBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(KeyValueStoreBadFileTest, IsKeptAsideAndAFreshStoreTakesItsPlace) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    GetParam().make(file);
    // Taken before Open, because Open moves the bad file away and puts a new one under the same
    // name.
    const auto original = Snapshot(file);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->HasKey("STR_COINS"));
    EXPECT_EQ(store->GetInt("STR_COINS", -1), -1);

    const auto kept = KeptAside(file);
    ASSERT_EQ(kept.size(), 1u);
    ExpectKeeps(original, kept[0]);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].tag, "storage");
    EXPECT_THAT(log.lines[0].message, HasSubstr(file.string()));
    EXPECT_THAT(log.lines[0].message, HasSubstr(kept[0].string()));
    EXPECT_EQ(store->status(), "The saved game was damaged; a copy was kept and a new one started.");

    store->SetInt("STR_COINS", 5);
    store.reset();
    // Cleared so that the checks below see only what the second opening logs.
    log.lines.clear();
    store = KeyValueStore::Open(file);
    EXPECT_TRUE(log.lines.empty());
    // The message about damage belongs to the session that found it; the next one starts with an
    // empty status and keeps nothing further aside.
    EXPECT_EQ(store->status(), "");
    EXPECT_EQ(store->GetInt("STR_COINS", -1), 5);
    EXPECT_EQ(KeptAside(file).size(), 1u);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Formats local time as date, dash and time of day, 8 + 1 + 6 = 15 characters. The test below
// relies on this matching the time in the names of kept files, as otherwise its placeholders would
// block nothing.
std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST(KeyValueStoreRecoveryTest, ASecondBadFileIsKeptBesideTheFirst) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    const std::string first = Garbage(4096, 10);
    const std::string second = Garbage(4096, 11);
    WriteBytes(file, first);
    // This first opening moves the first bad file aside and leaves a fresh store, which the second
    // bad file overwrites further down.
    KeyValueStore::Open(file).reset();
    const auto keptFirst = KeptAside(file);
    ASSERT_EQ(keptFirst.size(), 1u);

    // Whichever second the next open falls in, the plain name for it is already taken.
    std::vector<fs::path> placeholders;
    const std::time_t now = std::time(nullptr);
    // Covers the current second and the four after it, so the opening below may be a little slow
    // and still meet a taken name.
    for (int offset = 0; offset < 5; ++offset) {
        const fs::path taken = WithSuffix(file, ".corrupt-" + Stamp(now + offset));
        // The first kept file may itself carry one of these names when both steps fall in the same
        // second, and it must not be overwritten.
        if (fs::exists(taken)) continue;
        WriteBytes(taken, "placeholder");
        placeholders.push_back(taken);
    }
    WriteBytes(file, second);

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(log.lines.size(), 1u);

    std::vector<fs::path> added;
    for (const fs::path& kept : KeptAside(file)) {
        // The placeholders match the pattern of kept files as well, so they are filtered out to
        // leave only what the second opening added.
        if (kept != keptFirst[0] &&
            std::find(placeholders.begin(), placeholders.end(), kept) == placeholders.end()) {
            added.push_back(kept);
        }
    }
    ASSERT_EQ(added.size(), 1u);
    // The time always has the same length, so a longer name shows that something was appended to
    // it.
    EXPECT_GT(added[0].filename().string().size(), std::string(keptFirst[0].filename()).size())
        << added[0] << " should carry a number after the time";
    // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of random bytes.
    EXPECT_TRUE(ReadBytes(keptFirst[0]) == first);
    EXPECT_TRUE(ReadBytes(added[0]) == second);
    for (const fs::path& taken : placeholders) EXPECT_EQ(ReadBytes(taken), "placeholder");
}

// SQLite takes a file of zero length for a new database. The log is never cleared here, so the
// last check on it covers both openings.
TEST(KeyValueStoreRecoveryTest, AnEmptyFileIsAFreshStore) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    WriteBytes(file, "");
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines.empty());
    store->SetInt("STR_COINS", 9);
    store.reset();
    store = KeyValueStore::Open(file);
    EXPECT_EQ(store->GetInt("STR_COINS"), 9);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(KeptAside(file).empty());
}

TEST(KeyValueStoreRecoveryTest, AFileLockedByAnotherConnectionIsLeftAlone) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    WriteRealStore(file);
    {
        RawDatabase holder(file);
        // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. The exclusive
        // locking mode shuts readers out too, so the store already fails at opening and not just
        // at its first write.
        holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv;");
        LogCapture log;
        // The lock lasts for the whole block, so a longer wait than 50 ms would only slow the test
        // down.
        auto store = KeyValueStore::Open(file, 50);
        EXPECT_FALSE(store->persistent());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_THAT(log.lines[0].message, HasSubstr("locked"));
        EXPECT_EQ(store->status(),
                  "Progress is not being saved this session: another program is using the saved game.");
        holder.Exec("COMMIT");
    }
    // Exclusive locking mode keeps the lock past COMMIT until the connection closes, so the
    // holder's block has to end before the store is opened again.
    EXPECT_TRUE(KeptAside(file).empty());
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("STR_COINS"), 123);
}

struct UnusablePlaceCase {
    const char* name;
    bool needsPermissions;                                 // root would write there anyway
    std::function<fs::path(const fs::path& dir)> prepare;  // returns the file to open
};

void PrintTo(const UnusablePlaceCase& c, std::ostream* out) {
    *out << c.name;
}

const UnusablePlaceCase kUnusablePlaces[] = {
    {"ParentIsAFile", false,
     [](const fs::path& dir) {
         // A path that leads through a regular file fails for root as well, so this case needs no
         // other user.
         WriteBytes(dir / "blocker", "a file, not a folder");
         return dir / "blocker" / KeyValueStore::kFileName;
     }},
    {"FolderNotWritable", true,
     [](const fs::path& dir) {
         // Read and execute let the user list and enter the folder, but without write permission
         // no file can be created in it.
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         return dir / KeyValueStore::kFileName;
     }},
    {"StoreInAFolderNotWritable", true,
     [](const fs::path& dir) {
         // The store has to be written before the permissions are taken away. The file itself is
         // good, but SQLite cannot create the -wal and -shm files beside it.
         WriteRealStore(dir / KeyValueStore::kFileName);
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         return dir / KeyValueStore::kFileName;
     }},
};

class KeyValueStoreUnusablePlaceTest : public ::testing::TestWithParam<UnusablePlaceCase> {};

// As root the folder goes to another user, who opens it; root would write there anyway.
TEST_P(KeyValueStoreUnusablePlaceTest, FallsBackToMemory) {
    ScratchDir dir;
    const fs::path file = GetParam().prepare(dir.path());
    if (GetParam().needsPermissions) storage_test::HandOver(dir.path(), file, {});
    const auto original = Snapshot(file);

    // Problems are gathered as text and returned, because a failed expectation inside the child
    // process would not count in the parent.
    const std::string report = storage_test::InChild(GetParam().needsPermissions, [&] {
        std::string problems;
        LogCapture log;
        auto store = KeyValueStore::Open(file);
        if (store->persistent()) problems += "opened the file; ";
        // Returns early because the checks below read the first log line, which must exist.
        if (log.lines.size() != 1) return problems + std::to_string(log.lines.size()) + " lines logged";
        if (log.lines[0].level != LogLevel::Error || log.lines[0].tag != "storage")
            problems += "not a storage error; ";
        if (log.lines[0].message.find("memory") == std::string::npos) problems += log.lines[0].message + "; ";
        if (store->status().find("not being saved") == std::string::npos) problems += store->status() + "; ";
        store->SetInt("STR_COINS", 7);
        if (store->GetInt("STR_COINS") != 7) problems += "the session does not keep values; ";
        return problems;
    });
    EXPECT_EQ(report, "");

    EXPECT_TRUE(Snapshot(file) == original) << "a file that could not be used stays as it was";
    // When the parent is a regular file there is no folder to search for kept copies.
    if (fs::is_directory(file.parent_path())) {
        EXPECT_TRUE(KeptAside(file).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreUnusablePlaceTest, ::testing::ValuesIn(kUnusablePlaces),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace engine
