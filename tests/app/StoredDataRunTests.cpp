// The cardrive executable and the headless race on saved data that the machine, other programs and
// other games spoil: car levels out of range, a wallet at the top, several games paying into one
// folder at once, a payout while another program holds the file, and a real full disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessRace.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameMgr.h"
#include "game/progress/PlayerManager.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/engine/storage/StoreFiles.h"
#include "tests/support/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::storage_test::RawDatabase;
using engine::storage_test::ScratchDir;

using testsupport::CountLines;
using testsupport::ProcessRun;
using testsupport::Quoted;
using testsupport::ReadFile;
using testsupport::RunShell;

// The race line without its wall time, the one field that differs between equal runs.
std::string WithoutWallTime(const std::string& json) {
    const std::size_t at = json.find(",\"wall_ms\"");
    return at == std::string::npos ? json : json.substr(0, at);
}

// The run's "coins" field.
int CoinsOf(const std::string& json) {
    const std::size_t at = json.find("\"coins\":");
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + 8);
}

// An autopilot race on the saved game in `data`; the first map's one-way run crashes with a payout.
std::string RaceCommand(const fs::path& data, const std::string& extra = "") {
    return "'" CARDRIVE_BIN "' --headless --autopilot --data-dir " + Quoted(data) + " " + extra;
}

void Store(const fs::path& data, const std::vector<std::pair<const char*, int>>& values) {
    auto store = KeyValueStore::Open(data / KeyValueStore::kFileName);
    ASSERT_TRUE(store->persistent());
    for (const auto& [key, value] : values) store->SetInt(key, value);
}

int Stored(const fs::path& data, const char* key) {
    return KeyValueStore::Open(data / KeyValueStore::kFileName)->GetInt(key, -1);
}

TEST(StoredDataRunTest, CarLevelsOutOfRangeRaceAsTheTopLevel) {
    ScratchDir dir;
    const fs::path wild = dir.path() / "wild", top = dir.path() / "top";
    Store(wild,
          {{"INT_SPEEDLEVEL0", 99}, {"INT_BRAKELEVEL0", 99}, {"INT_FUELLEVEL0", 99}, {"INT_ACCLEVEL0", 99}});
    Store(top, {{"INT_SPEEDLEVEL0", 4}, {"INT_BRAKELEVEL0", 4}, {"INT_FUELLEVEL0", 4}, {"INT_ACCLEVEL0", 4}});
    const ProcessRun a = RunShell(RaceCommand(wild), dir.path());
    const ProcessRun b = RunShell(RaceCommand(top), dir.path());
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(WithoutWallTime(a.out), WithoutWallTime(b.out));
    EXPECT_EQ(CountLines(a.err, "warning [cars]"), 1) << a.err;
    EXPECT_EQ(CountLines(b.err, "warning"), 0) << b.err;
    EXPECT_EQ(Stored(wild, "INT_SPEEDLEVEL0"), 99) << "the stored level is left as it was";
}

TEST(StoredDataRunTest, AWalletAtTheTopStaysThereAfterAPaidRun) {
    ScratchDir dir;
    const fs::path data = dir.path() / "data";
    constexpr int kTop = std::numeric_limits<int>::max();
    Store(data, {{"STR_COINS", kTop}});
    const ProcessRun r = RunShell(RaceCommand(data), dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_GT(CoinsOf(r.out), 0) << r.out;
    EXPECT_EQ(Stored(data, "STR_COINS"), kTop);
}

// Every game started at once is paid in full: the wallet grows by the sum of their payouts.
TEST(StoredDataRunTest, GamesRunningAtOnceOnOneFolderAreAllPaid) {
    ScratchDir dir;
    const fs::path data = dir.path() / "data";
    const ProcessRun first = RunShell(RaceCommand(data), dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    int expected = 1000 + CoinsOf(first.out);
    ASSERT_EQ(Stored(data, "STR_COINS"), expected);

    for (int games : {2, 10}) {
        SCOPED_TRACE(std::to_string(games) + " games at once");
        std::string command = "(";
        for (int i = 0; i < games; ++i) {
            const fs::path out = dir.path() / ("run" + std::to_string(i) + ".txt");
            command += RaceCommand(data) + " >" + Quoted(out) + " 2>&1 & ";
        }
        command += "wait)";
        ASSERT_EQ(RunShell(command, dir.path()).exitCode, 0);
        for (int i = 0; i < games; ++i) {
            const std::string out = ReadFile(dir.path() / ("run" + std::to_string(i) + ".txt"));
            EXPECT_EQ(CountLines(out, "error"), 0) << out;
            ASSERT_GT(CoinsOf(out), 0) << out;
            expected += CoinsOf(out);
        }
        EXPECT_EQ(Stored(data, "STR_COINS"), expected);
    }
}

// The results screen reads the store's status after the payout; this follows the whole race.
TEST(StoredDataRunTest, APayoutWhileAnotherProgramHoldsTheFileIsKeptShownAndSavedLater) {
    ScratchDir dir;
    const fs::path data = dir.path() / "data";
    Store(data, {{"STR_COINS", 500}});
    Options options;
    options.headless = options.autopilot = true;
    options.dataDir = data;
    std::unique_ptr<RawDatabase> holder;
    std::string status;
    int coinsInGame = -1;
    const RaceResult result = RunHeadlessRace(options, [&](engine::Engine&) {
        if (!holder && !GameMgr::Instance->over) {
            holder = std::make_unique<RawDatabase>(data / KeyValueStore::kFileName);
            holder->Exec("BEGIN EXCLUSIVE; SELECT 1;");
        } else if (holder && GameMgr::Instance->over) {
            status = engine::PlayerPrefs::Status();
            coinsInGame = PlayerManager::Instance->Coins();
            holder.reset();
        }
    });
    ASSERT_EQ(result.ended, "crash");
    ASSERT_GT(result.coins, 0);
    EXPECT_EQ(
        status,
        "Some progress is not saved yet: another program is using the saved game. The game keeps trying.");
    EXPECT_EQ(coinsInGame, 500 + result.coins);
    EXPECT_EQ(Stored(data, "STR_COINS"), 500 + result.coins) << "saved when the game closed";
}

// ---- A real full disk (root only: it mounts a small tmpfs) ------------------------------------

class SmallDisk {
public:
    explicit SmallDisk(const fs::path& where) : path(where) {
        fs::create_directories(path);
        mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=100k") == 0;
    }
    ~SmallDisk() {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Takes every free byte with a file of its own; Empty() gives them back.
    void Fill() {
        const int fd = open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        close(fd);
    }
    void Empty() { fs::remove(path / "filler"); }

    const fs::path path;
    bool mounted = false;
};

// A game killed mid-race: its -wal and -shm stay beside the store.
void KillAGameMidRace(const fs::path& data) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(CARDRIVE_BIN, CARDRIVE_BIN, "--headless", "--autopilot", "--mode", "3", "--seconds", "86400",
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const fs::path wal = data / "prefs.db-wal";
    for (int i = 0; i < 500 && !fs::exists(wal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(wal)) << "the game never opened its store";
}

TEST(StoredDataRunTest, AFullDiskLeavesTheSavedGameAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    ScratchDir dir;
    SmallDisk disk(dir.path() / "disk");
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const fs::path data = disk.path / "data";
    const fs::path file = data / KeyValueStore::kFileName;
    const ProcessRun first = RunShell(RaceCommand(data), dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const int saved = 1000 + CoinsOf(first.out);

    // Full at the start: the store is not touched and the session runs in memory.
    auto before = engine::storage_test::Snapshot(file);
    disk.Fill();
    ProcessRun r = RunShell(RaceCommand(data), dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountLines(r.err, "error"), 1) << r.err;
    EXPECT_EQ(CountLines(r.err, "memory only this session"), 1) << r.err;
    EXPECT_TRUE(ReadFile(file) == before.at("")) << "the store changed";
    EXPECT_TRUE(engine::storage_test::KeptAside(file).empty());
    disk.Empty();
    EXPECT_EQ(Stored(data, "STR_COINS"), saved);

    // Full after a clean start (a killed game left room in its -wal, none beyond): the payout fails,
    // is said once when it fails and once when the game closes with it unsaved; nothing moves.
    KillAGameMidRace(data);
    before = engine::storage_test::Snapshot(file);
    disk.Fill();
    r = RunShell(RaceCommand(data), dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountLines(r.err, "error [storage] could not add to 'STR_COINS'"), 1) << r.err;
    EXPECT_EQ(CountLines(r.err, "error [storage] closing"), 1) << r.err;
    EXPECT_EQ(CountLines(r.err, "error"), 2) << r.err;
    EXPECT_TRUE(ReadFile(file) == before.at("")) << "the store changed";
    EXPECT_TRUE(ReadFile(data / "prefs.db-wal") == before.at("-wal")) << "the -wal changed";
    EXPECT_TRUE(engine::storage_test::KeptAside(file).empty());
    disk.Empty();
    EXPECT_EQ(Stored(data, "STR_COINS"), saved);
}

}  // namespace
