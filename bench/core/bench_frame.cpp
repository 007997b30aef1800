// The fixed cost of the frame loop: one Frame(1/60) with nothing to do but call the behaviours.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;

class Ticker : public Behaviour {
public:
    void FixedUpdate() override { ++fixedTicks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++lateTicks; }
    long ticks = 0;
    long fixedTicks = 0;
    long lateTicks = 0;
};

// range(0): active behaviours; range(1): behaviours that never start (on template prototypes, or
// disabled), which every frame still has to step over.
void BM_Frame(benchmark::State& state) {
    Engine engine;
    const int active = static_cast<int>(state.range(0));
    const int idle = static_cast<int>(state.range(1));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < active; ++i) tickers.push_back(GameObject::Create("Ticker")->AddComponent<Ticker>());
    engine::Template parked("Parked", [idle](GameObject& root) {
        for (int i = 0; i < idle; ++i) root.AddComponent<Ticker>();
    });
    if (idle > 0) parked.prototype();
    engine.Frame(1.0f / 60);  // so the timed frames carry no Start calls

    for (auto _ : state) engine.Frame(1.0f / 60);

    long ticks = 0;
    for (Ticker* t : tickers) ticks += t->ticks + t->fixedTicks + t->lateTicks;
    benchmark::DoNotOptimize(ticks);
    state.counters["behaviours"] = active;
}
BENCHMARK(BM_Frame)->Args({0, 0})->Args({1000, 0})->Args({1000, 200})->Unit(benchmark::kMicrosecond);

}  // namespace
