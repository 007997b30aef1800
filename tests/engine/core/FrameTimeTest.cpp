/*
 * Checks how frame lengths become game time and fixed steps. A counting behaviour records the
 * clock it sees inside FixedUpdate and Update, and the tests drive frames by hand and compare
 * those records with the Time accessors. Long frames, time scales and the host's pause are each
 * tried, the last two also with coroutines running. Expected values rest on a fixed step of 0.02
 * s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

// Time::deltaTime() is read in both callbacks because it answers differently: the step length
// inside FixedUpdate, the frame length inside Update. When a frame runs several steps, the step
// fields keep the last one.
class StepCounter : public Behaviour {
public:
    void FixedUpdate() override {
        ++steps;
        stepDelta = Time::deltaTime();
        stepTime = Time::time();
    }
    void Update() override {
        ++updates;
        frameDelta = Time::deltaTime();
    }
    int steps = 0;
    int updates = 0;
    float stepDelta = 0;
    float stepTime = 0;
    float frameDelta = 0;
};

class FrameTimeTest : public EngineTest {
protected:
    // The initializer may use the engine because the base class, which owns it, is built before
    // this member.
    StepCounter* counter = Spawn("Counter")->AddComponent<StepCounter>();
};

TEST_F(FrameTimeTest, FixedStepsFollowScaledTimeUpToTheCatchUpCap) {
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        int frames;
        int steps;
    };
    // Sixty frames of 1/60 s make 1 s, or 50 steps. Two frames of 0.05 s owe 2.5 steps each, so
    // the half left by the first gives 5 in all. At scale 2 a 0.1 s frame owes 10 steps and is cut
    // to 8.
    const Case cases[] = {
        {"one step per 0.02 s frame", 0.02f, 1, 10, 10},
        {"60 Hz frames", 1.0f / 60, 1, 60, 50},
        {"60 Hz, first frame owes less than a step", 1.0f / 60, 1, 1, 0},
        {"long frame catches up in several steps", 0.05f, 1, 2, 5},
        {"one-second stall is capped at 8", 1.0f, 1, 1, 8},
        {"every stalled frame is capped", 1.0f, 1, 3, 24},
        {"time scale 2 doubles the steps", 0.02f, 2, 10, 20},
        {"time scale 2 is capped too", 0.1f, 2, 1, 8},
        {"time scale 0.5 halves the steps", 0.02f, 0.5f, 10, 5},
        {"time scale 0 stops them", 0.02f, 0, 10, 0},
        {"a negative frame counts as empty", -1.0f, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time scale is part of this state, so it has to be set after the reset.
        engine.time = TimeState{};
        counter->steps = 0;
        Time::SetTimeScale(c.timeScale);
        Step(c.frames, c.dt);
        EXPECT_EQ(counter->steps, c.steps);
        EXPECT_FLOAT_EQ(Time::fixedTime(), c.steps * Time::fixedDeltaTime());
    }
}

TEST_F(FrameTimeTest, FixedUpdateSeesTheStepAndUpdateSeesTheFrame) {
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(counter->stepDelta, 0.02f);
    // The 0.05 s frame runs two steps, which read 0 and 0.02; the remaining 0.01 s is less than a
    // step.
    EXPECT_FLOAT_EQ(counter->stepTime, 0.02f) << "inside a step the clock reads the time already simulated";
    EXPECT_FLOAT_EQ(counter->frameDelta, 0.05f);
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(FrameTimeTest, StalledFrameDropsTheExcessGameTime) {
    Step(1, 1.0f);
    // A 1 s stall moves game time by only 8 * 0.02 = 0.16 s, while unscaled time takes the full
    // second.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 8 * Time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(Time::time(), 8 * Time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    Step(1, 0.02f);
    EXPECT_EQ(counter->steps, 9) << "the dropped time is not owed later";
}

TEST_F(FrameTimeTest, TimeScaleZeroFreezesGameTimeAndRoutinesButNotUpdates) {
    int afterSeconds = 0;
    int afterFrames = 0;
    // The counter is a parameter, not a capture: the coroutine keeps its parameters, but the
    // lambda object is gone after this statement.
    counter->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            co_await WaitSeconds(0.02f);
            ++n;
        }
    }(afterSeconds));
    counter->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            co_await WaitFrame();
            ++n;
        }
    }(afterFrames));
    Step(2);
    ASSERT_EQ(afterSeconds, 2);
    ASSERT_EQ(afterFrames, 2);
    const float frozenAt = Time::time();

    Time::SetTimeScale(0);
    Step(5);
    EXPECT_EQ(counter->steps, 2);
    EXPECT_EQ(counter->updates, 7);
    EXPECT_EQ(counter->frameDelta, 0.0f);
    EXPECT_EQ(Time::time(), frozenAt);
    EXPECT_EQ(afterSeconds, 2);
    // WaitFrame stands still as well, although Update went on for five more frames.
    EXPECT_EQ(afterFrames, 2);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 7 * kStepFrame);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kStepFrame);

    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(afterSeconds, 3);
    EXPECT_EQ(afterFrames, 3);
}

// The host's pause (an advert over the window) freezes like time scale 0 and leaves the game's own
// time scale as the game sets it, also when the game changes it meanwhile.
TEST_F(FrameTimeTest, TheHostsPauseFreezesGameTimeAndKeepsTheGamesTimeScale) {
    int afterSeconds = 0;
    counter->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            co_await WaitSeconds(0.02f);
            ++n;
        }
    }(afterSeconds));
    Step(2);
    const float pausedAt = Time::time();
    Time::SetHostPaused(true);
    Step(3);
    // The new scale must be stored but have no effect yet; the three frames after it still add no
    // game time.
    Time::SetTimeScale(0.5f);  // the game's own change under the advert
    Step(3);
    EXPECT_EQ(counter->steps, 2);
    EXPECT_EQ(counter->updates, 8);
    EXPECT_EQ(Time::time(), pausedAt);
    EXPECT_EQ(afterSeconds, 2);
    EXPECT_EQ(Time::timeScale(), 0.5f);

    Time::SetHostPaused(false);
    // Back at scale 1, one 0.02 s frame owes exactly one step; at 0.5 it would owe only half.
    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(counter->steps, 3);
    EXPECT_EQ(afterSeconds, 3);
}

TEST_F(FrameTimeTest, NegativeTimeScaleIsTreatedAsZero) {
    Time::SetTimeScale(-2);
    // The value is clamped when it is set, so a reader never sees the negative scale.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step(3);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(counter->steps, 0);
}

}  // namespace
}  // namespace engine::core_test
