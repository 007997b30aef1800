/*
 * Sets up a race inside a GameProcess, steps it frame by frame until it ends or its time is up,
 * and gathers the outcome. EnterRace loads the scenes, applies the choice and adds the Autopilot,
 * and RunHeadlessRace owns the process around it. The figures are copied out of GameMgr while the
 * process is alive. The wall time is read after the process is gone, so it covers set-up and
 * teardown too.
 */
#include "app/HeadlessRace.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/Autopilot.h"
#include "app/GameProcess.h"
#include "content/Scenes.h"
#include "content/race/Layers.h"
#include "content/race/MapLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/core/RaceChoice.h"
#include "game/progress/MapManager.h"

std::string RaceResult::Json() const {
    char buf[512];
    // `ended` goes in without JSON escaping, which holds for the three plain words RunHeadlessRace
    // sets.
    std::snprintf(
        buf, sizeof buf,
        "{\"map\":%d,\"mode\":%d,\"car\":%d,\"seed\":%u,\"ended\":\"%s\",\"score\":%d,\"coins\":%d,"
        "\"miss\":%d,\"distance_km\":%.3f,\"high_speed_s\":%.2f,\"sim_seconds\":%.2f,\"steps\":%lld,"
        "\"wall_ms\":%.1f}",
        map, mode, car, seed, ended.c_str(), score, coins, miss, distanceKm, highSpeedSeconds, simSeconds,
        steps, wallMs);
    return buf;
}

Autopilot* EnterRace(engine::Engine& engine, const Options& options) {
    engine.LoadSceneNow(0);

    // Applied between the two loads, so the race scene starts with the choice already made.
    RaceChoice::Apply(options.car, options.map, static_cast<Map::Type>(options.mode));

    engine.LoadSceneNow(content::LayoutOf(options.map).sceneName);
    auto* pilot = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    pilot->laneX = content::LayoutOf(options.map).laneX;
    pilot->rayMask = content::kRayMask;
    return pilot;
}

RaceResult RunHeadlessRace(const Options& options, const RaceObserver& observer) {
    auto wallStart = std::chrono::steady_clock::now();
    RaceResult r;
    r.map = options.map;
    r.mode = options.mode;
    r.car = options.car;
    r.seed = options.seed;
    {
        GameProcess process(ProcessConfig(ProcessMode::HeadlessRace).SavedIn(options.dataDir));
        engine::Engine& engine = process.engine();
        // Seeded before the scenes load, so dice rolled during set-up follow the seed as well.
        engine::Random::InitState(options.seed);
        EnterRace(engine, options);
        MapManager& maps = *MapManager::Instance;

        GameMgr& mgr = *GameMgr::Instance;
        const double startTime = engine.time.time;
        const double stepsStart = engine.time.fixedTime;
        // One fixed step per frame; counting frames keeps float drift out of the run's length.
        const long long frames = std::llround(options.seconds / engine.time.fixedDeltaTime);
        // This stands unless the loop breaks early. A step of 0.02 s and 120 s, for example, would
        // give 6000 frames.
        r.ended = "seconds";
        for (long long frame = 0; frame < frames; ++frame) {
            engine.Frame(engine.time.fixedDeltaTime);
            if (observer) observer(engine);
            // The crash is tested before the clock, so a frame in which both happen is reported as
            // "crash".
            if (mgr.over) {
                r.ended = "crash";
                break;
            }
            if (maps.currentMap->type == Map::Type::Timer && mgr.time <= 0) {
                r.ended = "time";
                break;
            }
        }
        r.score = mgr.score;
        r.coins = mgr.coins;
        r.miss = mgr.miss;
        r.distanceKm = mgr.distance;
        r.highSpeedSeconds = mgr.highSpeedAll;
        r.simSeconds = engine.time.time - startTime;
        // The cast cuts off the fraction, so the added 0.5 rounds to the nearest step: a quotient
        // of 5999.999 becomes 6000, not 5999.
        r.steps =
            static_cast<long long>((engine.time.fixedTime - stepsStart) / engine.time.fixedDeltaTime + 0.5);
    }
    r.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}
