// Faults around a good store: locks, a full or failing disk, permissions, broken -wal/-shm files, no
// data folder. None of them is damage: the files stay exactly as they were, nothing is moved aside,
// and what the player earns in the meantime is kept and saved as soon as the file takes writes again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/FaultVfs.h"
#include "tests/engine/storage/OtherUser.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/engine/storage/StoreFiles.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::Access;
using storage_test::FaultVfs;
using storage_test::Foreign;
using storage_test::HandOver;
using storage_test::InChild;
using storage_test::KeptAside;
using storage_test::RawDatabase;
using storage_test::ScratchDir;
using storage_test::Snapshot;
using storage_test::TakeBack;
using storage_test::WithSuffix;
using storage_test::WriteBytes;
using storage_test::WriteRealStore;
using ::testing::HasSubstr;
using testsupport::LogCapture;

// Writes here fail on purpose; they need not wait the game's two seconds first.
constexpr int kShortWaitMs = 50;
constexpr const char* kNotSavedMayNotWrite =
    "Progress is not being saved this session: the game may not write its saved game.";

// Leaves a store the way a killed game leaves it: values in its -wal, and a -shm beside it.
void WriteStoreLeftByACrash(const fs::path& file) {
    WriteRealStore(file);
    const std::string report = InChild(false, [&] {
        auto store = KeyValueStore::Open(file);
        store->SetInt("STR_COINS", 123);
        store->SetInt("written by the crashed game", 1);
        _exit(0);  // no close, no checkpoint
        return std::string();
    });
    ASSERT_EQ(report, "");
    ASSERT_TRUE(fs::exists(WithSuffix(file, "-wal")));
    ASSERT_TRUE(fs::exists(WithSuffix(file, "-shm")));
}

// "" when every part of `before` is unchanged in `after` and the parts `after` adds are empty files.
// A -shm file is left out: it is SQLite's shared index of the -wal, which every reader writes its
// read marks into and which is rebuilt from the -wal; it never holds a value of its own.
std::string Unchanged(const std::map<std::string, std::string>& before,
                      const std::map<std::string, std::string>& after) {
    std::string problems;
    for (const auto& [part, bytes] : before) {
        if (part == "-shm") continue;
        if (!after.contains(part)) {
            problems += "the store" + part + " is gone; ";
        } else if (after.at(part) != bytes) {
            problems += "the store" + part + " changed; ";
        }
    }
    for (const auto& [part, bytes] : after) {
        if (part != "-shm" && !before.contains(part) && !bytes.empty())
            problems += "the store" + part + " appeared with content; ";
    }
    return problems;
}

// ---- At opening --------------------------------------------------------------------------------

struct OpenFaultCase {
    const char* name;
    std::function<void(const fs::path& file)> make;  // given a good store holding 123 coins
    std::vector<Foreign> foreign;                    // parts that belong to another user
    int refuseCode;                                  // non-zero: the disk refuses writes with it
    int refuseErrno;
    const char* status;  // what the player is told
};

void PrintTo(const OpenFaultCase& c, std::ostream* out) {
    *out << c.name;
}

const OpenFaultCase kOpenFaults[] = {
    {"WalIsAFolder",
     [](const fs::path& file) { fs::create_directory(WithSuffix(file, "-wal")); },
     {},
     0,
     0,
     kNotSavedMayNotWrite},
    {"ShmUnreadable", WriteStoreLeftByACrash, {{"-shm", Access::None}}, 0, 0, kNotSavedMayNotWrite},
    {"StoreOwnedByAnotherUser", [](const fs::path&) {}, {{"", Access::None}}, 0, 0, kNotSavedMayNotWrite},
    {"StoreReadOnlyForThisUser", [](const fs::path&) {}, {{"", Access::Read}}, 0, 0, kNotSavedMayNotWrite},
    {"DiskFull",
     [](const fs::path&) {},
     {},
     SQLITE_FULL,
     ENOSPC,
     "Progress is not being saved this session: the disk is full."},
    {"DiskFullWithACrashedGamesFiles",
     WriteStoreLeftByACrash,
     {},
     SQLITE_FULL,
     ENOSPC,
     "Progress is not being saved this session: the disk is full."},
    {"DiskFailing",
     [](const fs::path&) {},
     {},
     SQLITE_IOERR_WRITE,
     EIO,
     "Progress is not being saved this session: the disk reported an error."},
};

class KeyValueStoreOpenFaultTest : public ::testing::TestWithParam<OpenFaultCase> {};

TEST_P(KeyValueStoreOpenFaultTest, LeavesTheFilesAsTheyWereAndRunsInMemory) {
    const OpenFaultCase& c = GetParam();
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    WriteRealStore(file);
    c.make(file);
    const auto before = Snapshot(file);  // while this user may still read every part
    HandOver(dir.path(), file, c.foreign);

    const std::string report = InChild(!c.foreign.empty(), [&] {
        std::optional<FaultVfs> disk;
        if (c.refuseCode != 0) disk.emplace().Refuse(c.refuseCode, c.refuseErrno);
        std::string problems;
        LogCapture log;
        auto store = KeyValueStore::Open(file, kShortWaitMs);
        if (store->persistent()) problems += "opened the file; ";
        if (log.lines.size() != 1 || log.lines[0].level != LogLevel::Error) {
            problems += std::to_string(log.lines.size()) + " lines logged at opening; ";
        } else if (log.lines[0].message.find("memory") == std::string::npos) {
            problems += "the line does not say the session is in memory: " + log.lines[0].message + "; ";
        }
        if (store->status() != c.status) problems += "status: " + store->status() + "; ";
        store->SetInt("STR_COINS", 999);
        if (store->GetInt("STR_COINS") != 999) problems += "the session does not keep values; ";
        store.reset();
        return problems;
    });
    EXPECT_EQ(report, "");

    TakeBack(dir.path());
    EXPECT_EQ(Unchanged(before, Snapshot(file)), "");
    EXPECT_TRUE(KeptAside(file).empty());
    // Once the fault is gone, the player's progress is all there.
    for (const char* companion : {"-wal", "-shm"}) {
        if (fs::is_directory(WithSuffix(file, companion))) fs::remove_all(WithSuffix(file, companion));
    }
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("STR_COINS"), 123);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreOpenFaultTest, ::testing::ValuesIn(kOpenFaults),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Only root can be a user without a passwd entry; the lookup then fails for real.
TEST(KeyValueStoreNoHomeTest, WithoutAnyHomeTheSessionRunsInMemoryAndSaysSo) {
    if (!storage_test::IsRoot()) GTEST_SKIP() << "needs root to run as a user with no passwd entry";
    const std::string report = InChild(false, [] {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        if (setresuid(54321, 54321, 54321) != 0) return std::string("cannot become uid 54321");
        const fs::path folder = KeyValueStore::DefaultDataDir();
        if (!folder.empty()) return "found a data folder: " + folder.string();
        LogCapture log;
        auto store = KeyValueStore::OpenIn(folder);
        std::string problems;
        if (store->persistent()) problems += "opened a file; ";
        if (log.lines.size() != 1) problems += std::to_string(log.lines.size()) + " lines logged; ";
        if (store->status().find("no folder for saved games") == std::string::npos) {
            problems += "status: " + store->status();
        }
        return problems;
    });
    EXPECT_EQ(report, "");
}

// ---- After a clean start -----------------------------------------------------------------------

struct WriteFaultCase {
    const char* name;
    std::function<void(const fs::path& file)> prepare;  // given the store a crashed game left
    std::vector<Foreign> foreign;                       // parts that belong to another user
    // Starts the fault after the clean start and returns what ends it; none when the fault is there
    // from the start and lasts.
    std::function<std::function<void()>(const fs::path& file, FaultVfs& disk)> start;
    bool endsBeforeTheNextWrite;  // else the fault ends after the last write, before closing
    const char* cause;
};

void NothingMore(const fs::path&) {}

void PrintTo(const WriteFaultCase& c, std::ostream* out) {
    *out << c.name;
}

const WriteFaultCase kWriteFaults[] = {
    // What `sqlite3 prefs.db 'begin exclusive; select 1;'` left open does.
    {"AnotherProcessHoldsTheWriteLock",
     NothingMore,
     {},
     [](const fs::path& file, FaultVfs&) -> std::function<void()> {
         auto holder = std::make_shared<RawDatabase>(file);
         holder->Exec("BEGIN EXCLUSIVE; SELECT 1;");
         return [holder] { holder->Exec("ROLLBACK"); };
     },
     true,
     "another program is using the saved game"},
    {"DiskFillsMidSession",
     NothingMore,
     {},
     [](const fs::path&, FaultVfs& disk) -> std::function<void()> {
         disk.Refuse(SQLITE_FULL, ENOSPC);
         return [&disk] { disk.Accept(); };
     },
     false,
     "the disk is full"},
    {"DiskFailsMidSession",
     NothingMore,
     {},
     [](const fs::path&, FaultVfs& disk) -> std::function<void()> {
         disk.Refuse(SQLITE_IOERR_WRITE, EIO);
         return [&disk] { disk.Accept(); };
     },
     true,
     "the disk reported an error"},
    // A run as root left its -wal and -shm behind; the player's own game can read them but not write.
    {"LeftoverWalAndShmOfAnotherUser",
     NothingMore,
     {{"-wal", Access::Read}, {"-shm", Access::Read}},
     nullptr,
     false,
     "the game may not write its saved game"},
    // SQLite reads through a -shm it cannot write but refuses every write.
    {"ShmIsAFolder",
     [](const fs::path& file) {
         RawDatabase(file).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
         fs::remove(WithSuffix(file, "-shm"));
         fs::create_directory(WithSuffix(file, "-shm"));
     },
     {},
     nullptr,
     false,
     "the game may not write its saved game"},
};

class KeyValueStoreWriteFaultTest : public ::testing::TestWithParam<WriteFaultCase> {};

// A run's payout (84 coins on 123) and a second write while the fault lasts, then the retry.
TEST_P(KeyValueStoreWriteFaultTest, KeepsTheChangesAndSavesThemWhenTheFileTakesWritesAgain) {
    const WriteFaultCase& c = GetParam();
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    WriteStoreLeftByACrash(file);
    c.prepare(file);
    HandOver(dir.path(), file, c.foreign);
    const bool lasts = !c.start;

    const std::string report = InChild(!c.foreign.empty(), [&] {
        FaultVfs disk;
        LogCapture log;
        auto store = KeyValueStore::Open(file, kShortWaitMs);
        if (!store->persistent() || !log.lines.empty()) return std::string("no clean start");
        const std::function<void()> end = c.start ? c.start(file, disk) : nullptr;

        std::string problems;
        if (store->AddInt("STR_COINS", 84, 1000) != 207) problems += "the payout is not in memory; ";
        if (log.lines.size() != 1 || log.lines[0].level != LogLevel::Error) {
            problems += std::to_string(log.lines.size()) + " lines for the failed payout; ";
        }
        const std::string expected =
            std::string("Some progress is not saved yet: ") + c.cause + ". The game keeps trying.";
        if (store->status() != expected) problems += "status: " + store->status() + "; ";
        store->SetInt("STR_TICKETS", 3);
        if (log.lines.size() != 1) problems += "a second failure in a row was logged again; ";
        if (store->unsavedCount() != 2) problems += std::to_string(store->unsavedCount()) + " waiting; ";

        if (end && c.endsBeforeTheNextWrite) {
            end();
            store->SetFloat("volume", 0.5f);
            if (store->unsavedCount() != 0) problems += "the next write did not retry; ";
            if (!store->status().empty()) problems += "status after the retry: " + store->status() + "; ";
        } else if (end) {
            end();
        }
        store.reset();
        const std::size_t expectedLines = 2;  // writes landed again, or what could not be saved
        if (log.lines.size() != expectedLines) {
            problems += std::to_string(log.lines.size()) + " lines in all:";
            for (const LogLine& line : log.lines) problems += " [" + line.message + "]";
        } else if (!end && log.lines[1].message.find("without 2 changes") == std::string::npos) {
            problems += "closing did not name what was lost: " + log.lines[1].message;
        }
        return problems;
    });
    EXPECT_EQ(report, "");

    TakeBack(dir.path());
    EXPECT_TRUE(KeptAside(file).empty());
    auto store = KeyValueStore::Open(file);
    const bool saved = !lasts;
    EXPECT_EQ(store->GetInt("STR_COINS"), saved ? 207 : 123);
    EXPECT_EQ(store->GetInt("STR_TICKETS", -1), saved ? 3 : -1);
    EXPECT_EQ(store->GetInt("written by the crashed game"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreWriteFaultTest, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The lock of a quick look with a tool, or of another game's commit, is waited out.
TEST(KeyValueStoreBusyTest, AWriteWaitsOutAShortLock) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    WriteRealStore(file);
    auto store = KeyValueStore::Open(file);
    RawDatabase holder(file);
    holder.Exec("BEGIN EXCLUSIVE; SELECT 1;");
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.Exec("COMMIT");
    });
    LogCapture log;
    EXPECT_EQ(store->AddInt("STR_COINS", 84, 1000), 207);
    release.join();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    EXPECT_EQ(store->unsavedCount(), 0);
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("STR_COINS"), 207);
}

// Earlier failures go first, so a spend after a failed payout sees the payout.
TEST(KeyValueStoreBusyTest, RetriesReplayInOrderBeforeTheNextChange) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    WriteRealStore(file);
    auto store = KeyValueStore::Open(file, kShortWaitMs);
    {
        RawDatabase holder(file);
        holder.Exec("BEGIN EXCLUSIVE; SELECT 1;");
        LogCapture log;
        store->AddInt("STR_COINS", 900, 1000);  // 1023, waiting
        EXPECT_TRUE(store->TakeInt("STR_COINS", 1000, 1000))
            << "memory's balance decides while the file is out";
        EXPECT_EQ(store->GetInt("STR_COINS"), 23);
        EXPECT_EQ(store->RaiseInt("STR_TYPESCORE0", 50, 0), 50);
        holder.Exec("ROLLBACK");
    }
    LogCapture log;
    EXPECT_FALSE(store->TakeInt("STR_COINS", 24, 1000));
    EXPECT_EQ(store->GetInt("STR_COINS"), 23);
    EXPECT_TRUE(store->TakeInt("STR_COINS", 23, 1000));
    EXPECT_EQ(store->unsavedCount(), 0);
    store.reset();
    store = KeyValueStore::Open(file);
    EXPECT_EQ(store->GetInt("STR_COINS"), 0);
    EXPECT_EQ(store->GetInt("STR_TYPESCORE0"), 50);
}

}  // namespace
}  // namespace engine
