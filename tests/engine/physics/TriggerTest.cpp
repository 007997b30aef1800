/*
 * Drives boxes into, through and out of trigger volumes and checks which callbacks arrive, in
 * which order and on which fixed step. Probes attached to the objects write each callback into one
 * shared log, stamped with the scene's step counter, and the tests compare that log with a list
 * written out by hand. Because the counter goes up just before each frame, a callback sent between
 * frames carries the number of the step already finished; the tests use this to tell an immediate
 * exit from one that waits for the next pass. The cases range from a plain crossing to objects
 * that vanish, lose their body or are switched off in the middle of a delivery.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TriggerTest = PhysicsTest;

// Builds the log of one clean crossing: an enter, a stay on each step strictly between, and an
// exit. With enter 141 and exit 261 the stays run from 142 to 260. The exit step has no stay of
// its own.
CallLog Crossing(const std::string& receiver, const std::string& other, int enter, int exit) {
    CallLog out{{enter, receiver, "TriggerEnter", other}};
    for (int s = enter + 1; s < exit; ++s) out.push_back({s, receiver, "TriggerStay", other});
    out.push_back({exit, receiver, "TriggerExit", other});
    return out;
}

TEST_F(TriggerTest, BoxDrivenThroughAGateEntersStaysAndExitsOnTheExactSteps) {
    GameObject* car = Box("Car", {{0, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
    Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    Watch(car);
    Watch(engine.FindObject("Gate"));
    // Step n puts the car at z = 0.05 n - 0.025: its front passes the gate's near face (z 9) between
    // steps 140 and 141, its back leaves the far face (z 11) between steps 260 and 261.
    for (int n = 1; n <= 300; ++n) {
        // The position is worked out from n instead of being added up, so rounding errors do not
        // pile up over 300 steps. The offset of 0.025 keeps the faces half a step apart when they
        // pass: the front is at 8.975 on step 140 and at 9.025 on step 141, so rounding cannot
        // move the enter to another step.
        car->transform().SetPosition({0, 0, -0.025f + 0.05f * static_cast<float>(n)});
        Step();
    }
    EXPECT_EQ(CallsOf("Car"), Crossing("Car", "Gate", 141, 261));
    EXPECT_EQ(CallsOf("Gate"), Crossing("Gate", "Car", 141, 261));
    // Stops the test before calls[0] is read from an empty log.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].receiver, "Car") << "the side created first (lower instanceId) hears first";
    EXPECT_EQ(world->touchingPairCount(), 0);
}

// Receivers are gathered once per collider and kept: a behaviour added to a touching object must
// hear the pair's next callback, and one destroyed must hear none once it is freed (at the end of
// the frame it was destroyed in, whose pass it still hears).
TEST_F(TriggerTest, BehavioursAddedOrDestroyedWhileTouchingAreHeardFromTheNextPass) {
    GameObject* car = Box("Car", {{0, 0, 10}, {1, 0.75f, 2}, Body::Kinematic});
    GameObject* gate = Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    PhysicsProbe* first = Watch(gate, "First");
    Step(2);
    // Both late probes join after the pair has entered, so their first callback is the stay of
    // step 3. No enter is made up for them.
    Watch(gate, "Late");
    Watch(car, "CarLate");
    Step();
    // Only marks the probe. It is freed at the end of step 4's frame, so it still hears step 4's
    // stay and is gone by step 5.
    Destroy(first);
    Step(2);
    EXPECT_EQ(CallsOf("First"), (CallLog{{1, "First", "TriggerEnter", "Car"},
                                         {2, "First", "TriggerStay", "Car"},
                                         {3, "First", "TriggerStay", "Car"},
                                         {4, "First", "TriggerStay", "Car"}}));
    EXPECT_EQ(CallsOf("Late"), (CallLog{{3, "Late", "TriggerStay", "Car"},
                                        {4, "Late", "TriggerStay", "Car"},
                                        {5, "Late", "TriggerStay", "Car"}}));
    EXPECT_EQ(CallsOf("CarLate"), (CallLog{{3, "CarLate", "TriggerStay", "Gate"},
                                           {4, "CarLate", "TriggerStay", "Gate"},
                                           {5, "CarLate", "TriggerStay", "Gate"}}));
}

// The ways a car inside a trigger volume can stop being there without driving out.
struct LeaveCase {
    const char* name;
    // When false, root and shape are the same object, so an action may use either one.
    bool bodyOnParent;  // the car is a root with the Rigidbody and a child "Shell" with the collider
    std::function<void(PhysicsScene&, GameObject& root, GameObject& shape)> leave;
    // True when the exit is sent while the leave action runs, before another frame starts.
    bool exitAtOnce;  // else the exit comes with the next pass
    std::function<void(GameObject& root, GameObject& shape)> comeBack;  // empty: gone for good
};

class LeaveTest : public ::testing::TestWithParam<LeaveCase>, public PhysicsScene {};

TEST_P(LeaveTest, SendsOneExitAndReentersOnlyWhenBack) {
    const LeaveCase& c = GetParam();
    GameObject* root = nullptr;
    GameObject* shape = nullptr;
    if (c.bodyOnParent) {
        root = GameObject::Create("Car");
        root->transform().SetPosition({0, 0, 10});
        root->AddComponent<Rigidbody>()->isKinematic = true;
        // The position is in world space: the shell sits at z 10 like its parent, not at 20, and
        // so lies inside the gate.
        shape = Box("Shell", {{0, 0, 10}, {1, 0.75f, 2}}, &root->transform());
    } else {
        root = shape = Box("Car", {{0, 0, 10}, {1, 0.75f, 2}, Body::Kinematic});
    }
    Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    Watch(engine.FindObject("Gate"));
    Watch(root, "CarBody");
    // Callbacks name the object that holds the collider, so this is "Shell" when the body is on
    // the parent. The name is copied now because some leave actions free the object that shape
    // points to.
    const std::string other = shape->name;
    Step(2);

    c.leave(*this, *root, *shape);
    // The counter stands at 2 after the two steps above, so an exit sent at once is stamped 2 and
    // one sent by the next pass is stamped 3.
    const int exitStep = c.exitAtOnce ? 2 : 3;
    if (c.exitAtOnce) {
        EXPECT_THAT(CallsOf("Gate"),
                    ElementsAre(Call{1, "Gate", "TriggerEnter", other}, Call{2, "Gate", "TriggerStay", other},
                                Call{2, "Gate", "TriggerExit", other}))
            << "the exit comes before the next pass";
    }
    // Three steps rather than one, so that a repeated exit or a false re-entry would have time to
    // show up in the log.
    Step(3);
    CallLog expected{{1, "Gate", "TriggerEnter", other},
                     {2, "Gate", "TriggerStay", other},
                     {exitStep, "Gate", "TriggerExit", other}};
    EXPECT_EQ(CallsOf("Gate"), expected);
    EXPECT_EQ(world->touchingPairCount(), 0);

    // The cases that destroy an object for good end here; going on would use root or shape after
    // they were freed.
    if (!c.comeBack) return;
    c.comeBack(*root, *shape);
    EXPECT_EQ(CallsOf("Gate"), expected) << "coming back enters at the next pass, not at once";
    Step();
    // Five steps have run by now, so the pass after the return is step 6. It must give a new
    // enter, not a stay, because the old touch ended with its exit.
    expected.push_back({6, "Gate", "TriggerEnter", other});
    EXPECT_EQ(CallsOf("Gate"), expected);
    int carExits = 0;
    // This reads the log, not the probe. The car's side may hear the exit or not, depending on the
    // case, but hearing it twice would mean it was delivered twice.
    for (const Call& call : CallsOf("CarBody")) carExits += call.what == "TriggerExit";
    EXPECT_LE(carExits, 1);
}

// The cases that destroy something and then flush free it on the spot, so the exit is due at once.
// RigidbodyDestroyedMidFrame leaves out the flush, and its exit arrives on step 3 in place of a
// stay.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        LeaveCase{"Deactivated", false, [](PhysicsScene&, GameObject& r, GameObject&) { r.SetActive(false); },
                  true, [](GameObject& r, GameObject&) { r.SetActive(true); }},
        LeaveCase{"ColliderDisabled", false,
                  [](PhysicsScene&, GameObject&, GameObject& s) {
                      s.GetComponent<BoxCollider>()->SetEnabled(false);
                  },
                  true, [](GameObject&, GameObject& s) { s.GetComponent<BoxCollider>()->SetEnabled(true); }},
        LeaveCase{"Destroyed", false,
                  [](PhysicsScene& p, GameObject& r, GameObject&) {
                      Destroy(&r);
                      p.engine.FlushDestroyed();
                  },
                  true, nullptr},
        LeaveCase{"DeactivatedThenDestroyed", false,
                  [](PhysicsScene& p, GameObject& r, GameObject&) {
                      // Switching the car off already ends the touch. Destroying it afterwards
                      // must not send a second exit.
                      r.SetActive(false);
                      Destroy(&r);
                      p.engine.FlushDestroyed();
                  },
                  true, nullptr},
        LeaveCase{"RigidbodyFreed", false,
                  [](PhysicsScene& p, GameObject& r, GameObject&) {
                      // The collider stays where it is, but the gate has no body either, and two
                      // colliders without a body do not form a pair. Adding a new Rigidbody is
                      // enough to make the pair enter again.
                      Destroy(r.GetComponent<Rigidbody>());
                      p.engine.FlushDestroyed();
                  },
                  true, [](GameObject& r, GameObject&) { r.AddComponent<Rigidbody>()->isKinematic = true; }},
        LeaveCase{"RigidbodyDestroyedMidFrame", false,
                  [](PhysicsScene&, GameObject& r, GameObject&) { Destroy(r.GetComponent<Rigidbody>()); },
                  false, nullptr},
        LeaveCase{"ParentWithBodyDeactivated", true,
                  [](PhysicsScene&, GameObject& r, GameObject&) { r.SetActive(false); }, true,
                  [](GameObject& r, GameObject&) { r.SetActive(true); }},
        LeaveCase{"ChildWithColliderDeactivated", true,
                  [](PhysicsScene&, GameObject&, GameObject& s) { s.SetActive(false); }, true,
                  [](GameObject&, GameObject& s) { s.SetActive(true); }},
        LeaveCase{"ParentWithBodyDestroyed", true,
                  [](PhysicsScene& p, GameObject& r, GameObject&) {
                      // The collider is on the child, so the exit has to come from the shell being
                      // destroyed along with its parent.
                      Destroy(&r);
                      p.engine.FlushDestroyed();
                  },
                  true, nullptr}),
    CaseName());

TEST_F(TriggerTest, RecycledCarMovedAwayWhileInactiveNeverReenters) {
    GameObject* car = Box("Car", {{0, 0, 10}, {1, 0.75f, 2}, Body::Kinematic});
    Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    Watch(engine.FindObject("Gate"));
    Step();
    car->SetActive(false);
    // The move happens while the car is inactive, so the car must rejoin at z 100. If it came back
    // with its old position, the gate would report a false enter on step 2.
    car->transform().SetPosition({0, 0, 100});
    car->SetActive(true);
    Step(2);
    car->transform().SetPosition({0, 0, 10});
    Step();
    EXPECT_THAT(CallsOf("Gate"),
                ElementsAre(Call{1, "Gate", "TriggerEnter", "Car"}, Call{1, "Gate", "TriggerExit", "Car"},
                            Call{4, "Gate", "TriggerEnter", "Car"}));
}

TEST_F(TriggerTest, StaticGateMovedByCodeOntoAParkedCarEntersAtTheNextPass) {
    Box("Car", {{0, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
    GameObject* gate = Box("Gate", {{0, 0, 50}, {2, 2, 1}, Body::None, true});
    Watch(gate);
    Step(2);
    // The gate has no Rigidbody and the parked car never moves, so this touch is found only if
    // colliders without a body are also checked for new positions.
    gate->transform().SetPosition({0, 0, 0});
    Step();
    gate->transform().SetPosition({0, 0, -50});
    Step();
    EXPECT_THAT(CallsOf("Gate"),
                ElementsAre(Call{3, "Gate", "TriggerEnter", "Car"}, Call{4, "Gate", "TriggerExit", "Car"}));
}

TEST_F(TriggerTest, CarLeavingInsideAnotherPairsCallbackExitsLaterInTheSameDelivery) {
    GameObject* first = Box("First", {{0, 0, 10}, {1, 0.75f, 2}, Body::Kinematic});
    GameObject* second = Box("Second", {{0, 0, 50}, {1, 0.75f, 2}, Body::Kinematic});
    Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    Watch(engine.FindObject("Gate"))->onCall = [first](const Call& c) {
        // Runs in the middle of step 2's delivery, when First's stay has not been sent yet. The
        // enter of the new pair comes before the stay of the older one, which is what lets this
        // callback cancel it.
        if (c.what == "TriggerEnter" && c.other == "Second") first->SetActive(false);
    };
    Step();
    second->transform().SetPosition({0, 0, 10});
    Step();
    EXPECT_THAT(CallsOf("Gate"), ElementsAre(Call{1, "Gate", "TriggerEnter", "First"},
                                             Call{2, "Gate", "TriggerEnter", "Second"},
                                             Call{2, "Gate", "TriggerExit", "First"}))
        << "the stay queued for First is dropped; its exit follows";
}

TEST_F(TriggerTest, PairEndedBeforeItsEnterWasDeliveredStaysSilent) {
    Box("First", {{0, 0, 10}, {1, 0.75f, 2}, Body::Kinematic});
    GameObject* second = Box("Second", {{0, 0, 10}, {1, 0.75f, 2}, Body::Kinematic});
    Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    Watch(engine.FindObject("Gate"))->onCall = [second](const Call& c) {
        // On step 1 both cars are inside the gate, and First's enter is delivered first. Switching
        // Second off at that moment ends its pair before the gate has heard of it. On step 2 the
        // callback runs again for the stay and changes nothing.
        if (c.other == "First") second->SetActive(false);
    };
    Step(2);
    EXPECT_THAT(CallsOf("Gate"), ElementsAre(Call{1, "Gate", "TriggerEnter", "First"},
                                             Call{2, "Gate", "TriggerStay", "First"}))
        << "Second never entered, so it owes no exit";
}

struct SilentCase {
    const char* name;
    std::function<void(PhysicsScene&)> build;
};

class SilentPairTest : public ::testing::TestWithParam<SilentCase>, public PhysicsScene {};

TEST_P(SilentPairTest, OverlapGivesNoCallbacks) {
    GetParam().build(*this);
    // Probes go on after the scene is built, so they cover each object in it, parents included. A
    // callback on either side of a pair would therefore be logged.
    for (const auto& go : engine.objects()) Watch(go.get());
    Step(3);
    EXPECT_THAT(calls, IsEmpty());
    // The pair must not be counted as touching at all; being silent is not enough.
    EXPECT_EQ(world->touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WithoutADistinctBody, SilentPairTest,
    ::testing::Values(SilentCase{"StaticTriggerOverStaticWall",
                                 [](PhysicsScene& p) {
                                     p.Box("Gate", {{0, 0, 0}, {2, 2, 1}, Body::None, true});
                                     p.Box("Wall", {{0, 0, 0}, {0.5f, 2, 10}});
                                 }},
                      SilentCase{"TwoStaticSolids",
                                 [](PhysicsScene& p) {
                                     // The walls span x -0.5 to 0.5 and 0 to 1, so they overlap by
                                     // half a metre and the silence is not due to a gap.
                                     p.Box("WallA", {{0, 0, 0}, {0.5f, 2, 10}});
                                     p.Box("WallB", {{0.5f, 0, 0}, {0.5f, 2, 10}});
                                 }},
                      SilentCase{
                          "TwoCollidersOfOneBody",
                          [](PhysicsScene& p) {
                              // The hull and the sensor have no body of their own and both belong
                              // to the one on their parent, so their overlap is within a single
                              // body.
                              GameObject* car = GameObject::Create("Car");
                              car->AddComponent<Rigidbody>()->isKinematic = true;
                              p.Box("Hull", {{0, 0, 0}, {1, 0.75f, 2}}, &car->transform());
                              p.Box("Sensor", {{0, 0, 1}, {1, 1, 1}, Body::None, true}, &car->transform());
                          }}),
    CaseName());

TEST_F(TriggerTest, CallbacksReachTheBodyOnAnAncestorAndOnlyLiveBehaviours) {
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    GameObject* shell = Box("Shell", {{0, 0, 10}, {1, 0.75f, 2}}, &car->transform());
    Box("Gate", {{0, 0, 10}, {2, 2, 1}, Body::None, true});
    Watch(car);
    Watch(shell);
    // A disabled probe on the same object as a working one: the first must stay silent while the
    // second still hears the enter.
    Watch(shell, "Asleep")->SetEnabled(false);
    Watch(engine.FindObject("Gate"));
    EXPECT_EQ(shell->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    Step();
    // The order is part of the check: the collider's own object hears first, then the ancestor
    // with the body, then the other side. The gate is told of "Shell", which holds the collider,
    // not of "Car".
    EXPECT_THAT(calls,
                ElementsAre(Call{1, "Shell", "TriggerEnter", "Gate"}, Call{1, "Car", "TriggerEnter", "Gate"},
                            Call{1, "Gate", "TriggerEnter", "Shell"}));
}

TEST(TriggerWorldLife, CollidersLiveBeforeTheWorldJoinIt) {
    // Declared outside the block so that they outlive the engine: the probe keeps references to
    // both and may still be called while the engine is torn down.
    CallLog calls;
    int step = 0;
    {
        Engine engine;
        GameObject* car = GameObject::Create("Car");
        car->AddComponent<BoxCollider>();
        car->AddComponent<Rigidbody>()->isKinematic = true;
        car->AddComponent<PhysicsProbe>(calls, step, "Car");
        GameObject::Create("Gate")->AddComponent<BoxCollider>()->isTrigger = true;
        // With no world yet, the collider exists but is not live. Adding the world below has to
        // pick up the colliders and the body already there.
        EXPECT_FALSE(car->GetComponent<BoxCollider>()->isLive());

        auto* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
        EXPECT_EQ(PhysicsWorld::Instance, world);
        EXPECT_EQ(world->liveColliderCount(), 2);
        EXPECT_EQ(world->liveBodyCount(), 1);
        // This test does not use PhysicsScene, so it has to raise the counter itself before the
        // frame, or the enter would be stamped 0.
        ++step;
        engine.Frame(kStepFrame);
        EXPECT_THAT(calls, ElementsAre(Call{1, "Car", "TriggerEnter", "Gate"}));
    }
    // The engine was destroyed at the end of the block and took the world with it. The static
    // pointer must be cleared, or the next test would find a dead world.
    EXPECT_EQ(PhysicsWorld::Instance, nullptr);
}

}  // namespace
}  // namespace engine::physics_test
