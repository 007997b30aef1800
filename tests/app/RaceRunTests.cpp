// Whole races driven by the autopilot: the same seed gives the same race, step by step, and every
// map and mode runs to a sensible end.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/HeadlessRace.h"
#include "engine/core/Engine.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/CarAI.h"
#include "game/world/PoolW.h"

namespace {

// Everything that moves in a step, packed so two runs compare bit for bit.
struct StepState {
    std::vector<float> values;

    static StepState Of(engine::Engine&) {
        StepState s;
        GameMgr& mgr = *GameMgr::Instance;
        auto add = [&s](const engine::Vector3& v) { s.values.insert(s.values.end(), {v.x, v.y, v.z}); };
        if (mgr.lineCarControl) {
            add(mgr.lineCarControl->transform().position());
            s.values.push_back(mgr.lineCarControl->speed);
        }
        s.values.push_back(static_cast<float>(mgr.score));
        s.values.push_back(static_cast<float>(mgr.miss));
        if (PoolW* pool = PoolW::Instance)
            for (CarAI* car : pool->caraiActive) {
                add(car->transform().position());
                s.values.push_back(car->speed);
            }
        return s;
    }
    bool operator==(const StepState& o) const {
        return values.size() == o.values.size() &&
               std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0;
    }
};

Options Race(int map, int mode, float seconds, std::uint32_t seed) {
    Options o;
    o.headless = o.autopilot = true;
    o.map = map;
    o.mode = mode;
    o.seconds = seconds;
    o.seed = seed;
    return o;
}

TEST(RaceRunTest, TheSameSeedGivesTheSameRaceStepByStep) {
    std::vector<StepState> first, second;
    RaceResult a =
        RunHeadlessRace(Race(1, 1, 40, 7), [&](engine::Engine& e) { first.push_back(StepState::Of(e)); });
    RaceResult b =
        RunHeadlessRace(Race(1, 1, 40, 7), [&](engine::Engine& e) { second.push_back(StepState::Of(e)); });
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(first[i] == second[i]) << "runs part at step " << i;
    a.wallMs = b.wallMs = 0;
    EXPECT_EQ(a.Json(), b.Json());
}

TEST(RaceRunTest, ADifferentSeedGivesADifferentRace) {
    RaceResult a = RunHeadlessRace(Race(0, 3, 30, 1));
    RaceResult b = RunHeadlessRace(Race(0, 3, 30, 2));
    a.wallMs = b.wallMs = 0;
    EXPECT_NE(a.Json(), b.Json());
}

TEST(RaceRunTest, EveryModeEndsTheWayItShould) {
    // Mode No never crashes into traffic: with 90 s of game time it must run out of seconds.
    RaceResult no = RunHeadlessRace(Race(2, 3, 90, 3));
    EXPECT_EQ(no.ended, "seconds");
    EXPECT_GT(no.distanceKm, 0.5);
    EXPECT_EQ(no.steps, 4500);
    // The Timer mode ends on its clock or a crash, never on the runner's limit of 200 s.
    RaceResult timer = RunHeadlessRace(Race(0, 2, 200, 3));
    EXPECT_NE(timer.ended, "seconds");
    EXPECT_LT(timer.simSeconds, 200);
}

}  // namespace
