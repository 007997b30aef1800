// The cost of the race simulation: one fixed step of a full race (15 traffic cars, the police car,
// every trigger), and how many simulated seconds a whole headless race runs per wall second.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameProcess.h"
#include "app/HeadlessRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/core/GameMgr.h"
#include "game/core/GamePlay.h"
#include "game/world/PoliceCar.h"
#include "game/world/PoolW.h"

namespace {

// A race in the mode where traffic never ends the run, driven until the road is full.
void FullRaceStep(benchmark::State& state) {
    {
        GameProcess process(ProcessMode::HeadlessRace);
        engine::Engine& engine = process.engine();
        engine::Random::InitState(1);
        Options race;
        race.mode = 3;  // traffic never ends the run
        EnterRace(engine, race);
        const float dt = engine.time.fixedDeltaTime;
        for (int i = 0;
             i < 50 * 120 && (PoolW::Instance->caraiActive.size() < 15 || !GamePlay::Instance->policeCar ||
                              !GamePlay::Instance->policeCar->gameObject().activeSelf());
             ++i)
            engine.Frame(dt);
        state.counters["traffic"] = static_cast<double>(PoolW::Instance->caraiActive.size());
        state.counters["police"] = GamePlay::Instance->policeCar->gameObject().activeSelf() ? 1 : 0;
        for (auto _ : state) engine.Frame(dt);
        state.counters["traffic_end"] = static_cast<double>(PoolW::Instance->caraiActive.size());
    }
}
BENCHMARK(FullRaceStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void HeadlessRaceSpeed(benchmark::State& state) {
    Options o;
    o.headless = o.autopilot = true;
    o.mode = 3;
    o.seconds = 120;
    double sim = 0, wall = 0;
    for (auto _ : state) {
        RaceResult r = RunHeadlessRace(o);
        sim += r.simSeconds;
        wall += r.wallMs / 1000.0;
    }
    state.counters["sim_seconds_per_wall_second"] = sim / wall;
}
BENCHMARK(HeadlessRaceSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
