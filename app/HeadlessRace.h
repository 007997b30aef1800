#pragma once
// One whole race without a window, driven by the autopilot, and its result.

#include <functional>
#include <string>

#include "app/Options.h"

struct RaceResult {
    int map = 0, mode = 0, car = 0;
    std::uint32_t seed = 0;
    std::string ended;  // "crash", "time" (the Timer mode's clock ran out) or "seconds" (stopped)
    int score = 0, coins = 0, miss = 0;
    double distanceKm = 0, highSpeedSeconds = 0, simSeconds = 0;
    long long steps = 0;
    double wallMs = 0;

    // One JSON line; every field but wall_ms is the same for the same options.
    std::string Json() const;
};

namespace engine {
class Engine;
}

// Called after every frame of the race with the engine of the run (tests compare runs with it).
using RaceObserver = std::function<void(engine::Engine&)>;

class Autopilot;

// Sets a race up in a process's `engine` (GameProcess: systems, saved data, content) the way the
// garage and the map screen would: the start scene, the car, the map and its mode, the arrow layout, the race
// scene, and the autopilot that drives it.
Autopilot* EnterRace(engine::Engine& engine, const Options& options);

// Runs in a fresh headless race process: in-memory saved data, or `options.dataDir` when set.
RaceResult RunHeadlessRace(const Options& options, const RaceObserver& observer = {});
