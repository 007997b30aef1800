/*
 * Kills a writing process with SIGKILL again and again and checks that no value it reported as
 * stored is missing afterwards. A forked child counts one key upwards and sends each value down a
 * pipe once SetInt has returned, while the parent sleeps, kills it, drains the pipe and keeps the
 * highest value seen. Each child first reports what it found in the file, so a round that gets
 * that far checks the rounds before it. At the end the file must pass SQLite's integrity check and
 * open as a store without a log line.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::RawDatabase;
using storage_test::ScratchDir;
using testsupport::LogCapture;

constexpr const char* kKey = "STR_COINS";
// A child leaving with this status was not killed by a signal, so the parent's check on SIGKILL
// fails and prints the status.
constexpr int kWriterFailed = 3;

void Report(int fd, int value) {
    while (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
        if (errno != EINTR) _exit(kWriterFailed);
    }
}

// The child: reports the value it found, then every value it wrote, each only after SetInt returned.
// An error line means a write did not commit, and reporting it would make the check meaningless.
[[noreturn]] void RunWriter(const fs::path& file, int fd) {
    // The sink is set before Open, so an error while opening ends the child too.
    Log::SetSink([](const LogLine& line) {
        if (line.level == LogLevel::Error) _exit(kWriterFailed);
    });
    auto store = KeyValueStore::Open(file);
    if (!store->persistent()) _exit(kWriterFailed);
    int value = store->GetInt(kKey, 0);
    Report(fd, value);
    for (;;) {
        store->SetInt(kKey, ++value);
        Report(fd, value);
    }
}

// Returns at end of file, which comes only once every write end of the pipe is closed.
std::vector<int> ReadReports(int fd) {
    std::vector<int> values;
    int value = 0;
    for (;;) {
        const ssize_t got = read(fd, &value, sizeof value);
        if (got == static_cast<ssize_t>(sizeof value)) {
            values.push_back(value);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return values;
}

// Pipe writes of a few bytes are atomic, so a report is either whole or absent when the child dies.
TEST(KeyValueStoreDurabilityTest, AKilledWriterLosesNoCommittedValue) {
    constexpr std::uint32_t kSeed = 20240611;
    constexpr int kRounds = 20;
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> killAfterMs(3, 50);

    int committed = 0;  // the highest value any writer reported
    for (int round = 0; round < kRounds; ++round) {
        const int delayMs = killAfterMs(random);
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round) + ", kill after " +
                     std::to_string(delayMs) + " ms");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        // The parent's own copy of the write end has to go, or ReadReports would wait forever
        // after the child is dead.
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::vector<int> reports = ReadReports(fds[0]);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << status;
        if (reports.empty()) continue;  // killed while still opening
        // The file may be ahead of the reports: if 41 was reported and the kill falls between
        // SetInt(42) and its report, the next child finds 42.
        EXPECT_GE(reports.front(), committed) << "the writer found less than had been committed";
        committed = std::max(committed, reports.back());
    }
    ASSERT_GT(committed, 0) << "no writer got as far as one write";

    {
        RawDatabase raw(file);
        EXPECT_EQ(raw.First("PRAGMA integrity_check"), "ok");
    }
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_GE(store->GetInt(kKey, -1), committed);
}

}  // namespace
}  // namespace engine
