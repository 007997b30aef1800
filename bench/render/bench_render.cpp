// Frames per second of the race drawn offscreen at 1280x720: map 0 (day) and map 2 (night, where the
// head lights and street lamps light the road) in the mode where traffic never ends the run, driven by the
// autopilot until about 15 traffic cars are out, the rear-view mirror on, the HUD drawn. Reports wall frames
// per second and the main thread's CPU milliseconds per frame. Compare `bench_render` with `LP_NUM_THREADS=2
// taskset -c 0,1 bench_render`. With four cores or more Mesa runs GL on a thread of its own (Window::Open);
// `mesa_glthread=false bench_render` measures the game's thread doing the driver's work as well.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "app/GameProcess.h"
#include "app/HeadlessRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/world/PoolW.h"

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RaceFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Window::Options options;
    options.vsync = false;
    std::string error;
    auto window = engine::Window::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        GameProcess process(ProcessConfig(ProcessMode::Window).DrawInto(*window).SavedInMemory());
        engine::Engine& engine = process.engine();
        engine::RenderSystem* render = process.render();
        engine::Random::InitState(1);
        Options race;
        race.mode = 3;  // traffic never ends the run
        race.map = static_cast<int>(state.range(0));
        EnterRace(engine, race);
        const float dt = engine.time.fixedDeltaTime;
        // Each warm-up frame is presented as the game presents it: frames left unswapped pile up in
        // the software driver (gigabytes over a warm-up) and slow everything measured after them.
        for (int i = 0; i < 50 * 120 && PoolW::Instance->caraiActive.size() < 15; ++i) {
            engine.Frame(dt);
            render->Present();
        }
        if (engine::GameObject* mirror = engine.FindObject("BackCamera")) mirror->SetActive(true);
        state.counters["traffic"] = static_cast<double>(PoolW::Instance->caraiActive.size());

        long long frames = 0;
        const double cpuStart = ThreadCpuSeconds();
        for (auto _ : state) {
            engine.Frame(dt);
            render->Present();
            ++frames;
        }
        const double cpu = ThreadCpuSeconds() - cpuStart;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / static_cast<double>(frames ? frames : 1);
        state.counters["drawn"] = render->lastFrame().drawn;
        state.counters["draw_calls"] = render->lastFrame().drawCalls;
        state.counters["triangles"] = render->lastFrame().triangles;
        state.counters["cached_meshes"] = render->cachedMeshCount();
        state.counters["mirror"] = render->lastFrame().insets;
        state.counters["ui_draw_calls"] = render->lastFrame().uiDrawCalls;
    }
}
BENCHMARK(RaceFrame)
    ->ArgName("map")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

}  // namespace
