// Costs of the preferences store on a real disk: a durable write (one commit with fsync), an atomic
// add to a counter (the wallet's write), a write the store skips because nothing changed, a read,
// and Save() with nothing pending.
//
// The file lives in a folder of its own under the build folder, which is wiped before and after each
// benchmark. On tmpfs fsync is free, so the durable write there measures only SQLite; the label says
// when that is the case.

#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

constexpr long kTmpfsMagic = 0x01021994;

fs::path DataDir() {
    return CARDRIVE_BENCH_STORAGE_DIR;
}

// A store on a fresh file, holding a few values like a player's, removed again when done.
struct BenchStore {
    BenchStore() {
        const fs::path dir = DataDir();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        store = KeyValueStore::Open(dir / KeyValueStore::kFileName);
        for (int i = 0; i < 50; ++i) store->SetInt("LEVEL_" + std::to_string(i), i);
        struct statfs info {};
        onTmpfs = statfs(dir.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
    }
    ~BenchStore() {
        store.reset();
        std::error_code ignored;
        fs::remove_all(DataDir(), ignored);
    }

    std::unique_ptr<KeyValueStore> store;
    bool onTmpfs = false;  // fsync is free there
};

void Label(benchmark::State& state, const BenchStore& bench) {
    if (!bench.store->persistent()) {
        state.SkipWithError("the store fell back to memory; see the log");
    } else if (bench.onTmpfs) {
        state.SetLabel("tmpfs: fsync is free");
    }
}

// Each iteration is one commit; the median and 99th percentile of single writes come out as counters
// because fsync times are skewed and the mean hides that.
template <class Write>
void TimeEachWrite(benchmark::State& state, Write write) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_DurableWrite(benchmark::State& state) {
    BenchStore bench;
    Label(state, bench);
    int coins = 0;
    TimeEachWrite(state, [&] { bench.store->SetInt("STR_COINS", ++coins); });
}
BENCHMARK(BM_DurableWrite)->UseRealTime();

// A run's payout: the add reads and writes the stored row in one statement and commits, as durable as
// a plain write.
void BM_AtomicAdd(benchmark::State& state) {
    BenchStore bench;
    Label(state, bench);
    TimeEachWrite(state, [&] { bench.store->AddInt("STR_COINS", 84, 1000); });
}
BENCHMARK(BM_AtomicAdd)->UseRealTime();

void BM_UnchangedWrite(benchmark::State& state) {
    BenchStore bench;
    Label(state, bench);
    bench.store->SetInt("BEST_SCORE", 1000);
    for (auto _ : state) bench.store->SetInt("BEST_SCORE", 1000);
}
BENCHMARK(BM_UnchangedWrite)->UseRealTime();

void BM_Read(benchmark::State& state) {
    BenchStore bench;
    Label(state, bench);
    bench.store->SetInt("STR_COINS", 42);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt("STR_COINS"));
}
BENCHMARK(BM_Read)->UseRealTime();

void BM_Save(benchmark::State& state) {
    BenchStore bench;
    Label(state, bench);
    bench.store->SetInt("STR_COINS", 42);
    for (auto _ : state) bench.store->Save();
}
BENCHMARK(BM_Save)->UseRealTime();

}  // namespace
