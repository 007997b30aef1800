// Counters and bests: AddInt, TakeInt and RaiseInt against every kind of stored value, and several
// stores (and processes) changing one file at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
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

constexpr int kTop = std::numeric_limits<int>::max();
constexpr const char* kKey = "STR_COINS";

enum class Op { Add, Take, Raise };

struct CounterCase {
    const char* name;
    const char* stored;  // SQL literal under kKey before the call; null: the key is missing
    Op op;
    int amount;
    int ifMissing;
    int result;         // AddInt's and RaiseInt's answer; TakeInt's as 1 (spent) or 0 (refused)
    const char* after;  // the row afterwards as SQLite prints it; null: still missing
    bool fileOnly;      // the value cannot be held in memory (it is outside the int range)
};

// The tricky rows: a balance at or near the top, a negative or foreign stored value, a default that
// covers a spend or does not, and a refusal that must leave the row exactly as it was.
const CounterCase kCases[] = {
    {"add to a missing balance starts from the default", nullptr, Op::Add, 84, 1000, 1084, "1084", false},
    {"add to a stored balance", "50", Op::Add, 84, 1000, 134, "134", false},
    {"add at the top saturates", "2147483647", Op::Add, 84, 1000, kTop, "2147483647", false},
    {"add near the top saturates", "2147483600", Op::Add, 84, 1000, kTop, "2147483647", false},
    {"add to a negative balance starts from 0", "-50", Op::Add, 84, 1000, 84, "84", false},
    {"add to text starts from the default", "'lots'", Op::Add, 84, 1000, 1084, "1084", false},
    {"add to a float starts from the default", "2.5", Op::Add, 1, 10, 11, "11", false},
    {"add to an integer beyond int starts from the default", "4294967296", Op::Add, 84, 1000, 1084, "1084",
     true},
    {"a negative add stops at 0", "10", Op::Add, -50, 1000, 0, "0", false},
    {"take exactly the balance", "100", Op::Take, 100, 1000, 1, "0", false},
    {"take more than the balance", "99", Op::Take, 100, 1000, 0, "99", false},
    {"take from a missing balance spends the default", nullptr, Op::Take, 1000, 1000, 1, "0", false},
    {"take more than the default writes nothing", nullptr, Op::Take, 1001, 1000, 0, nullptr, false},
    {"take from a negative balance", "-5", Op::Take, 1, 1000, 0, "-5", false},
    {"take from a big stored balance with a small default", "5000", Op::Take, 2000, 10, 1, "3000", false},
    {"a negative take adds and saturates", "2147483640", Op::Take, -100, 1000, 1, "2147483647", false},
    {"raise a missing best", nullptr, Op::Raise, 30, 0, 30, "30", false},
    {"a best no higher than the default writes nothing", nullptr, Op::Raise, 0, 0, 0, nullptr, false},
    {"raise below the best", "300", Op::Raise, 200, 0, 300, "300", false},
    {"raise to the best", "300", Op::Raise, 300, 0, 300, "300", false},
    {"raise above the best", "300", Op::Raise, 301, 0, 301, "301", false},
    {"raise over text", "'best'", Op::Raise, 5, 0, 5, "5", false},
};

int Apply(KeyValueStore& store, const CounterCase& c) {
    switch (c.op) {
        case Op::Add:
            return store.AddInt(kKey, c.amount, c.ifMissing);
        case Op::Take:
            return store.TakeInt(kKey, c.amount, c.ifMissing) ? 1 : 0;
        case Op::Raise:
            return store.RaiseInt(kKey, c.amount, c.ifMissing);
    }
    return -1;
}

// The stored literal put into a store through its own setters.
void PutLiteral(KeyValueStore& store, const std::string& literal) {
    if (literal.front() == '\'') {
        store.SetString(kKey, literal.substr(1, literal.size() - 2));
    } else if (literal.find('.') != std::string::npos) {
        store.SetFloat(kKey, std::stof(literal));
    } else {
        store.SetInt(kKey, std::stoi(literal));
    }
}

std::string RowIn(const fs::path& file) {
    RawDatabase raw(file);
    return raw.First("SELECT coalesce((SELECT value FROM kv WHERE key = 'STR_COINS'), '(missing)')");
}

TEST(KeyValueStoreCounterTest, OnAFileEachCaseChangesTheRowAsExpected) {
    for (const CounterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path file = dir.path() / KeyValueStore::kFileName;
        KeyValueStore::Open(file).reset();
        if (c.stored)
            RawDatabase(file).Exec(std::string("INSERT INTO kv VALUES ('STR_COINS', ") + c.stored + ")");
        LogCapture log;
        auto store = KeyValueStore::Open(file);
        EXPECT_EQ(Apply(*store, c), c.result);
        EXPECT_EQ(RowIn(file), c.after ? c.after : "(missing)");
        EXPECT_EQ(store->unsavedCount(), 0);
        for (const LogLine& line : log.lines) EXPECT_NE(line.level, LogLevel::Error) << line.message;
        // Memory holds what the file holds.
        if (c.after) {
            EXPECT_EQ(store->GetInt(kKey, -7), std::stoi(c.after));
        }
    }
}

TEST(KeyValueStoreCounterTest, InMemoryEachCaseGivesTheSameAnswer) {
    for (const CounterCase& c : kCases) {
        if (c.fileOnly) continue;
        SCOPED_TRACE(c.name);
        auto store = KeyValueStore::OpenInMemory();
        if (c.stored) PutLiteral(*store, c.stored);
        EXPECT_EQ(Apply(*store, c), c.result);
        if (!c.after) {
            EXPECT_FALSE(store->HasKey(kKey));
        } else {
            EXPECT_EQ(store->GetInt(kKey, -7), std::stoi(c.after));
        }
    }
}

// Two games on one data folder, each with its own store: both keep what they earn.
TEST(KeyValueStoreCounterTest, TwoStoresOnOneFileEachKeepTheirChanges) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    auto first = KeyValueStore::Open(file);
    auto second = KeyValueStore::Open(file);
    EXPECT_EQ(first->AddInt(kKey, 84, 1000), 1084);
    EXPECT_EQ(second->AddInt(kKey, 84, 1000), 1168) << "the second adds to the file's balance, not its own";
    EXPECT_TRUE(first->TakeInt(kKey, 1000, 1000));
    EXPECT_EQ(first->GetInt(kKey), 168);
    EXPECT_FALSE(second->TakeInt(kKey, 1000, 1000)) << "the file holds 168 whatever the second remembers";
    EXPECT_EQ(second->GetInt(kKey), 168) << "a refusal brings memory up to date";

    EXPECT_EQ(first->RaiseInt("STR_TYPESCORE0", 300, 0), 300);
    EXPECT_EQ(second->RaiseInt("STR_TYPESCORE0", 200, 0), 300)
        << "a lower best does not replace a higher one";
    first.reset();
    second.reset();
    auto reopened = KeyValueStore::Open(file);
    EXPECT_EQ(reopened->GetInt(kKey), 168);
    EXPECT_EQ(reopened->GetInt("STR_TYPESCORE0"), 300);
}

// Processes started together, each paying itself many times; a start gate makes them overlap.
TEST(KeyValueStoreCounterTest, ProcessesAddingAtOnceAllLand) {
    constexpr int kProcesses = 4;
    constexpr int kAdds = 25;
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    KeyValueStore::Open(file).reset();
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char ignored;
            while (read(gate[0], &ignored, 1) > 0) {
            }
            bool failed = false;
            Log::SetSink([&failed](const LogLine& line) { failed |= line.level == LogLevel::Error; });
            auto store = KeyValueStore::Open(file);
            for (int n = 0; n < kAdds; ++n) store->AddInt(kKey, 1, 1000);
            failed |= !store->persistent() || store->unsavedCount() != 0;
            _exit(failed ? 1 : 0);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt(kKey), 1000 + kProcesses * kAdds);
}

}  // namespace
}  // namespace engine
