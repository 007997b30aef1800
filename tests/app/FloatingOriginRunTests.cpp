// Whole races across the floating origin's shifts: the race keeps scoring, a shifted race matches one
// that never shifts as far as two float worlds can agree, the shift itself sends no trigger or
// contact event, and the same seed still gives the same race step by step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/HeadlessRace.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/GameMgr.h"
#include "game/core/GamePlay.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/CarAI.h"
#include "game/world/FloatingOrigin.h"
#include "game/world/PoolW.h"

namespace {

// Every trigger and contact event the player's car and its volumes hear, by frame.
class EventProbe : public engine::Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    const long long* frame = nullptr;

    void OnTriggerEnter(engine::Collider& other) override { Note("enter ", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit ", other); }
    void OnCollisionEnter(const engine::Collision& c) override { Note("touch ", *c.collider); }
    void OnCollisionExit(const engine::Collision& c) override { Note("part ", *c.collider); }

private:
    void Note(const char* what, engine::Collider& other) {
        out->push_back(std::to_string(*frame) + " " + what + other.gameObject().name);
    }
};

// What a frame of the race looks like, measured from the GamePlay object (the origin of the run's
// distance), so a shifted and an unshifted world can be compared.
struct Sample {
    int shifts = 0;
    float carZ = 0, carX = 0, speed = 0, distanceKm = 0;
    int score = 0, miss = 0;
    std::vector<float> traffic;  // z and x of each active traffic car, in pool order

    static Sample Of(engine::Engine& e) {
        Sample s;
        const float originZ = GamePlay::Instance->transform().position().z;
        if (engine::GameObject* go = e.FindObject("FloatingOrigin"))
            s.shifts = go->GetComponent<FloatingOrigin>()->shifts;
        GameMgr& mgr = *GameMgr::Instance;
        const engine::Vector3 car = mgr.lineCarControl->transform().position();
        s.carZ = car.z - originZ;
        s.carX = car.x;
        s.speed = mgr.lineCarControl->speed;
        s.distanceKm = mgr.distance;
        s.score = mgr.score;
        s.miss = mgr.miss;
        for (CarAI* ai : PoolW::Instance->caraiActive) {
            const engine::Vector3 p = ai->transform().position();
            s.traffic.insert(s.traffic.end(), {p.z - originZ, p.x});
        }
        return s;
    }

    // Whether the two frames agree to `metres` in every position and exactly in every count.
    bool Near(const Sample& o, float metres) const {
        if (score != o.score || miss != o.miss || traffic.size() != o.traffic.size()) return false;
        if (std::fabs(carZ - o.carZ) > metres || std::fabs(carX - o.carX) > metres) return false;
        if (std::fabs(speed - o.speed) > 1e-3f) return false;
        for (size_t i = 0; i < traffic.size(); ++i)
            if (std::fabs(traffic[i] - o.traffic[i]) > metres) return false;
        return true;
    }
};

struct RaceRun {
    RaceResult result;
    std::vector<Sample> frames;
    std::vector<std::string> events;
};

// A seeded race on map 0 in the mode without crashes; `shifting` false switches the floating origin
// off before the first step.
// Frames after the first shift over which a shifted and an unshifted race still agree closely.
constexpr size_t kAgreeFrames = 50;

RaceRun Race(float seconds, bool shifting, std::uint32_t seed = 7) {
    Options o;
    o.headless = o.autopilot = true;
    o.map = 0;
    o.mode = 3;
    o.seconds = seconds;
    o.seed = seed;
    RaceRun run;
    long long frame = 0;
    run.result = RunHeadlessRace(o, [&](engine::Engine& e) {
        if (frame++ == 0) {
            if (!shifting) e.FindObject("FloatingOrigin")->GetComponent<FloatingOrigin>()->SetEnabled(false);
            auto* probe = GameMgr::Instance->lineCarControl->gameObject().AddComponent<EventProbe>();
            probe->out = &run.events;
            probe->frame = &frame;
        }
        run.frames.push_back(Sample::Of(e));
    });
    return run;
}

TEST(FloatingOriginRunTest, ARaceSteppedAcrossSeveralShiftsKeepsScoringAndCounting) {
    const RaceRun run = Race(420, true);
    ASSERT_EQ(run.result.ended, "seconds");
    ASSERT_GE(run.frames.back().shifts, 5);
    int scoreAtLastShift = 0;
    for (size_t i = 1; i < run.frames.size(); ++i) {
        const Sample& before = run.frames[i - 1];
        const Sample& now = run.frames[i];
        // One frame moves the car by well under two metres (forward, or back when traffic pushes it);
        // a shift must not show in the distance.
        ASSERT_LT(std::fabs(now.distanceKm - before.distanceKm), 0.002f) << "frame " << i;
        if (now.shifts == before.shifts) continue;
        if (before.shifts >= 1) {
            EXPECT_GT(now.score, scoreAtLastShift) << "no score between shifts " << now.shifts;
        }
        scoreAtLastShift = now.score;
    }
    EXPECT_NEAR(run.frames.back().distanceKm * 1000, run.frames.back().carZ, 2)
        << "distance counts from the start";
}

TEST(FloatingOriginRunTest, AShiftedRaceMatchesOneThatNeverShiftsAndTheShiftSendsNoEvent) {
    const RaceRun shifted = Race(90, true);
    const RaceRun fixed = Race(90, false);
    ASSERT_EQ(shifted.frames.size(), fixed.frames.size());
    ASSERT_EQ(fixed.frames.back().shifts, 0);
    size_t first = 0;
    while (first < shifted.frames.size() && shifted.frames[first].shifts == 0) ++first;
    ASSERT_LT(first + kAgreeFrames, shifted.frames.size()) << "the race never reached a shift";

    // Up to the first shift the two worlds are one. After it they agree as closely as the unshifted
    // world can keep up: past 2048 m it rounds every move to 1/4096 m, so the two drift apart by up to
    // that much a step, until some car crosses a volume's face a step earlier in one of them (a few
    // seconds on), which is as long as the comparison means anything.
    constexpr float kUlpAt2048 = 1.0f / 4096;
    for (size_t i = 0; i < first; ++i)
        ASSERT_TRUE(shifted.frames[i].Near(fixed.frames[i], 0)) << "frame " << i;
    for (size_t i = first; i < first + kAgreeFrames; ++i)
        ASSERT_TRUE(shifted.frames[i].Near(fixed.frames[i], kUlpAt2048 * static_cast<float>(i - first + 1)))
            << "frame " << i << ", first shift at " << first;
    // The shift frame and the ones after it hear exactly the events of the world that did not shift.
    auto upTo = [](const std::vector<std::string>& events, size_t frame) {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (std::stoul(e) < frame) out.push_back(e);
        return out;
    };
    EXPECT_EQ(upTo(shifted.events, first + kAgreeFrames), upTo(fixed.events, first + kAgreeFrames));
    EXPECT_FALSE(upTo(shifted.events, first + kAgreeFrames).empty());
}

TEST(FloatingOriginRunTest, TheSameSeedGivesTheSameShiftedRaceStepByStep) {
    const RaceRun a = Race(200, true, 11);
    const RaceRun b = Race(200, true, 11);
    ASSERT_GE(a.frames.back().shifts, 2);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const Sample& x = a.frames[i];
        const Sample& y = b.frames[i];
        ASSERT_TRUE(x.shifts == y.shifts && x.Near(y, 0) && x.distanceKm == y.distanceKm) << "frame " << i;
    }
    EXPECT_EQ(a.events, b.events);
}

}  // namespace
