/*
 * Pins down when coroutines owned by a behaviour start, resume and end. StartCoroutine runs the
 * body at once up to its first wait, and after that the frame loop resumes it at the point its
 * wait names: after the updates, or after rendering. The tests read the order from a shared
 * journal through Take, and learn that a coroutine frame was destroyed from flags set by
 * FrameGuard. Those flags are references to test locals, so a routine must be gone before the
 * locals it refers to go out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The loop has no exit of its own, so the guard's flag can turn true only when the frame is
// destroyed from outside.
Routine CountFrames(int& count, bool& frameGone) {
    FrameGuard guard(frameGone);
    for (;;) {
        co_await WaitFrame();
        ++count;
    }
}

// Callers start resumedOnFrame at 0 to mean not resumed yet, which works because the first stepped
// frame has number 1.
Routine ResumeAfterSeconds(float seconds, int& resumedOnFrame) {
    co_await WaitSeconds(seconds);
    resumedOnFrame = Time::frameCount();
}

Routine NoteAfterFrame(Probe* p, const char* what) {
    p->Note(std::string(what) + "-begin");
    co_await WaitFrame();
    p->Note(std::string(what) + "-end");
}

// With zero waits the body never suspends and runs from begin to end inside the caller's co_await.
Routine Child(Probe* p, int waits, bool& childGone) {
    FrameGuard guard(childGone);
    p->Note("child-begin");
    for (int i = 0; i < waits; ++i) co_await WaitFrame();
    p->Note("child-end");
}

// Awaiting the child starts it at once and continues here in the same frame in which it finishes.
// The child's frame belongs to this routine, so stopping the parent destroys both.
Routine Parent(Probe* p, int childWaits, bool& parentGone, bool& childGone) {
    FrameGuard guard(parentGone);
    p->Note("parent-begin");
    co_await Child(p, childWaits, childGone);
    p->Note("parent-after-child");
    co_await WaitFrame();
    p->Note("parent-end");
}

class RoutineTest : public EngineTest {
protected:
    // Must stay above owner: members are initialized in declaration order, and owner's probe is
    // attached to this object.
    GameObject* go = Spawn("Owner");
    Probe* owner = AddProbe(go, "Owner");
    int count = 0;
    bool frameGone = false;
};

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameWhoseGameTimeReachesIt) {
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        float seconds;
        int frame;
    };
    // Frames of 0.125 s reach 0.25 s on frame 2, but 0.3 s only on frame 3, at 0.375 s. At half
    // scale each frame adds 0.0625 s, so 0.5 s takes eight. A stalled 1 s frame counts as 0.16 s,
    // so two give 0.32 s and pass 0.3 s.
    const Case cases[] = {
        // 0.125 s frames: exact in binary and under the 0.16 s catch-up cap.
        {"exactly reached", 0.125f, 1, 0.25f, 2},
        {"passed within a frame", 0.125f, 1, 0.3f, 3},
        {"zero waits for the first routine phase", 0.125f, 1, 0, 1},
        {"half time scale", 0.125f, 0.5f, 0.5f, 8},
        {"stalled frames count their capped game time", 1.0f, 1, 0.3f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the clock and frame count for each case, so the expected frame numbers count from
        // this start.
        engine.time = TimeState{};
        Time::SetTimeScale(c.timeScale);
        int resumedOn = 0;
        owner->StartCoroutine(ResumeAfterSeconds(c.seconds, resumedOn));
        // The cap of 20 frames ends the loop if the routine never resumes; the longest case needs
        // eight.
        for (int i = 0; i < 20 && resumedOn == 0; ++i) Step(1, c.dt);
        EXPECT_EQ(resumedOn, c.frame);
    }
}

TEST_F(RoutineTest, WaitFrameResumesAfterEveryUpdateOfTheNextFrame) {
    AddProbe(Spawn("Later"), "Later");
    bool armed = true;
    owner->on["Update"] = [&] {
        if (armed) owner->StartCoroutine(NoteAfterFrame(owner, "routine"));
        // Disarming after the first update keeps the second frame from starting another routine,
        // which would add a second begin entry.
        armed = false;
    };
    Step(2);
    // The begin entry comes before the update of Later because the routine starts inside the
    // owner's Update. The end entry comes after both updates of the second frame and before its
    // late updates.
    EXPECT_THAT(Take({"Update", "LateUpdate", "routine-begin", "routine-end"}),
                ElementsAre("Owner:Update", "Owner:routine-begin", "Later:Update", "Owner:LateUpdate",
                            "Later:LateUpdate", "Owner:Update", "Later:Update", "Owner:routine-end",
                            "Owner:LateUpdate", "Later:LateUpdate"));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameItsConditionHolds) {
    bool ready = false;
    int resumedOn = 0;
    // The lambda takes its state as parameters and captures nothing. The closure is a temporary
    // that dies after this statement, while parameters live in the coroutine frame and stay usable
    // after a wait.
    owner->StartCoroutine(
        [](bool& flag, int& frame) -> Routine {
            co_await WaitUntil([&flag] { return flag; });
            frame = Time::frameCount();
        }(ready, resumedOn),
        "gate");
    Step(3);
    EXPECT_EQ(resumedOn, 0);
    EXPECT_TRUE(owner->IsRoutineRunning("gate"));
    ready = true;
    Step();
    // Three frames passed with the flag false, so the condition first holds on frame 4.
    EXPECT_EQ(resumedOn, 4);
    EXPECT_FALSE(owner->IsRoutineRunning("gate"));

    RoutineHandle h = owner->StartCoroutine(
        [](bool& flag, int& frame) -> Routine {
            co_await WaitUntil([&flag] { return flag; });
            frame = -1;
        }(ready, resumedOn),
        "open");
    // The handle is valid although the routine has already finished: it tells that the start was
    // accepted, not that the routine still runs.
    EXPECT_TRUE(h.valid());
    EXPECT_EQ(resumedOn, -1) << "a condition that already holds does not wait";
    EXPECT_FALSE(owner->IsRoutineRunning("open"));
}

TEST_F(RoutineTest, WaitEndOfFrameResumesAfterRenderingOfThisFrame) {
    engine.AddSystem(std::make_unique<JournalSystem>(journal));
    bool armed = true;
    // Starting from inside Update lets the first wait resume after rendering of that same frame.
    // The second wait begins during that phase, so it lasts until the next frame's rendering.
    owner->on["Update"] = [&] {
        if (!armed) return;
        armed = false;
        owner->StartCoroutine([](Probe* p) -> Routine {
            co_await WaitEndOfFrame();
            p->Note("end-1");
            co_await WaitEndOfFrame();
            p->Note("end-2");
        }(owner));
    };
    Step(2);
    EXPECT_THAT(Take({"OnRender", "OnFrameEnd", "end-1", "end-2"}),
                ElementsAre("system:OnRender", "Owner:end-1", "system:OnFrameEnd", "system:OnRender",
                            "Owner:end-2", "system:OnFrameEnd"));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    struct Case {
        const char* name;
        int childWaits;
        std::vector<std::vector<std::string>> frames;  // the journal at start, then after each frame
    };
    // With two waits the child stays silent after frame 1 and ends in frame 2, where the parent
    // goes on at once and then waits itself until frame 3. With no waits the child ends during the
    // start, and the parent needs just one frame more.
    const Case cases[] = {
        {"child that waits",
         2,
         {{"Owner:parent-begin", "Owner:child-begin"},
          {},
          {"Owner:child-end", "Owner:parent-after-child"},
          {"Owner:parent-end"}}},
        {"child that never waits",
         0,
         {{"Owner:parent-begin", "Owner:child-begin", "Owner:child-end", "Owner:parent-after-child"},
          {"Owner:parent-end"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Take();
        bool parentGone = false;
        bool childGone = false;
        owner->StartCoroutine(Parent(owner, c.childWaits, parentGone, childGone), "parent");
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Entry 0 is what the start itself wrote, so no frame is stepped before it is checked.
            if (f > 0) Step();
            EXPECT_EQ(Take({"parent-begin", "child-begin", "child-end", "parent-after-child", "parent-end"}),
                      c.frames[f])
                << "frame " << f;
        }
        EXPECT_TRUE(childGone);
        EXPECT_TRUE(parentGone);
        EXPECT_FALSE(owner->IsRoutineRunning("parent"));
    }
}

TEST_F(RoutineTest, StopCoroutineByNameOrHandleEndsOnlyThatRoutine) {
    int a = 0, b = 0, c = 0;
    bool aGone = false, bGone = false, cGone = false;
    owner->StartCoroutine(CountFrames(a, aGone), "A");
    owner->StartCoroutine(CountFrames(b, bGone), "B");
    RoutineHandle hc = owner->StartCoroutine(CountFrames(c, cGone), "C");
    Step();

    owner->StopCoroutine("A");
    owner->StopCoroutine(hc);
    EXPECT_TRUE(aGone) << "stopping from outside destroys the frame at once";
    EXPECT_TRUE(cGone);
    EXPECT_FALSE(bGone);
    EXPECT_FALSE(owner->IsRoutineRunning("A"));
    EXPECT_TRUE(owner->IsRoutineRunning("B"));
    EXPECT_EQ(engine.routines.runningCount(), 1);
    // An empty handle and an unknown name are ignored, and B keeps counting.
    owner->StopCoroutine(RoutineHandle{});
    owner->StopCoroutine("missing");
    Step(2);
    // Each counter reached 1 in the first frame. A and C stop there, while two more frames take B
    // to 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(b, 3);

    owner->StopAllCoroutines();
    EXPECT_TRUE(bGone);
    EXPECT_EQ(engine.routines.runningCount(), 0);
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextWait) {
    struct Case {
        const char* name;
        bool byHandle;
    };
    for (const Case c : {Case{"by name", false}, Case{"by handle", true}}) {
        SCOPED_TRACE(c.name);
        bool gone = false;
        bool ranAfterStop = false;
        bool resumedAgain = false;
        RoutineHandle self;
        // The routine gets self by reference and reads it only after its first wait, when this
        // assignment is done. A copy taken at the call would still be the empty handle.
        self = owner->StartCoroutine(
            [](Probe* p, const RoutineHandle& me, bool byHandle, bool& frameDone, bool& after,
               bool& again) -> Routine {
                FrameGuard guard(frameDone);
                co_await WaitFrame();
                if (byHandle)
                    p->StopCoroutine(me);
                else
                    p->StopCoroutine("self");
                // Stopping itself cannot destroy the frame that is executing, so this line still
                // runs; the frame goes at the next co_await.
                after = true;
                co_await WaitFrame();
                again = true;
            }(owner, self, c.byHandle, gone, ranAfterStop, resumedAgain),
            "self");
        Step();
        EXPECT_TRUE(ranAfterStop);
        EXPECT_TRUE(gone);
        EXPECT_FALSE(owner->IsRoutineRunning("self"));
        Step(2);
        EXPECT_FALSE(resumedAgain);
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*act)(GameObject& owner, GameObject& parent, Behaviour& b);
        bool goneAtOnce;
        bool goneAfterFrame;
    };
    // Deactivating the object or its parent ends routines at once, and Destroy ends them by the
    // end of the next frame. Disabling the behaviour leaves them running, so that case expects
    // false both times.
    const Case cases[] = {
        {"object deactivated", [](GameObject& o, GameObject&, Behaviour&) { o.SetActive(false); }, true,
         true},
        {"parent deactivated", [](GameObject&, GameObject& p, Behaviour&) { p.SetActive(false); }, true,
         true},
        {"object destroyed", [](GameObject& o, GameObject&, Behaviour&) { Destroy(&o); }, false, true},
        {"behaviour destroyed", [](GameObject&, GameObject&, Behaviour& b) { Destroy(&b); }, false, true},
        {"behaviour disabled", [](GameObject&, GameObject&, Behaviour& b) { b.SetEnabled(false); }, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Spawn("Parent");
        GameObject* child = Spawn("Child", parent);
        Probe* p = AddProbe(child, "P");
        bool parentGone = false, childGone = false;
        // A hundred waits outlast the few frames stepped here, so the flags can turn true only
        // because the routines were ended.
        p->StartCoroutine(Parent(p, 100, parentGone, childGone), "parent");
        Step();

        c.act(*child, *parent, *p);
        EXPECT_EQ(parentGone, c.goneAtOnce);
        EXPECT_EQ(childGone, c.goneAtOnce) << "the nested routine goes with its parent routine";
        Step();
        EXPECT_EQ(parentGone, c.goneAfterFrame);
        EXPECT_EQ(childGone, c.goneAfterFrame);

        // Ends the routine that the disabled case left running. It holds references to this
        // iteration's flags and must not outlive them.
        Destroy(parent);
        Step();
        EXPECT_TRUE(parentGone);
        EXPECT_EQ(engine.routines.runningCount(), 0);
    }
}

TEST_F(RoutineTest, ReactivatingDoesNotRestartRoutines) {
    owner->StartCoroutine(CountFrames(count, frameGone));
    Step();
    // Switched off and on with no frame between, so the routine has to end in SetActive(false)
    // itself for the count to stay at 1.
    go->SetActive(false);
    go->SetActive(true);
    Step(3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(engine.routines.runningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDestroyedObjectIsRefusedWithAWarning) {
    struct Case {
        const char* name;
        void (*act)(GameObject&);
    };
    const Case cases[] = {
        {"inactive", [](GameObject& o) { o.SetActive(false); }},
        {"destroyed", [](GameObject& o) { Destroy(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = Spawn("Target");
        Probe* p = AddProbe(target, "T");
        c.act(*target);
        // Created after the act, so that the single line expected below is the refusal of the
        // start.
        LogCapture logs;
        bool ran = false;
        RoutineHandle h = p->StartCoroutine(
            [](bool& flag) -> Routine {
                flag = true;
                co_return;
            }(ran),
            "blink");
        EXPECT_FALSE(h.valid());
        // The body must not run even up to its first wait, unlike in an accepted start.
        EXPECT_FALSE(ran);
        EXPECT_EQ(engine.routines.runningCount(), 0);
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].level, LogLevel::Warning);
        EXPECT_THAT(logs.lines[0].message, HasSubstr("Target"));
        // In the destroyed case this is a second Destroy on the same object, before the frame that
        // removes it.
        Destroy(target);
        Step();
    }
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    LogCapture logs;
    owner->StartCoroutine(
        [](int& n) -> Routine {
            co_await WaitFrame();
            ++n;
            throw std::runtime_error("flat tyre");
        }(count),
        "boom");
    // The throw comes in the first frame and does not escape from Step. The other two frames show
    // that the routine is not resumed, as the count stays at 1.
    Step(3);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(owner->IsRoutineRunning("boom"));
    ASSERT_EQ(logs.Count(LogLevel::Error), 1);
    EXPECT_THAT(logs.lines[0].message, HasSubstr("flat tyre"));
}

}  // namespace
}  // namespace engine::core_test
