/*
 * Pins down which callbacks a behaviour gets, and in what order, from creation through enabling
 * and frames to destruction. Probes write "label:callback" entries to the fixture's journal, and
 * Take drains it, so an expectation covers only what happened since the previous Take. Creation,
 * activation and reparenting are checked before any frame runs, because their callbacks come at
 * once. Destruction is checked after a step, because it waits for the end of the frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, BuildScopeAwakesInCreationOrderWhenItCloses) {
    {
        BuildScope outer;
        GameObject* a = Spawn("A");
        AddProbe(a, "A");
        {
            BuildScope inner;
            AddProbe(Spawn("B", a), "B");
        }
        EXPECT_THAT(journal, IsEmpty()) << "an inner scope closing does not awake anything";
        // A2 sits on the same object as A but is added after B, so the order below shows that
        // behaviours awake in the order they were added and not object by object.
        AddProbe(a, "A2");
    }
    EXPECT_THAT(Take(),
                ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A2:Awake", "A2:OnEnable"));

    AddProbe(Spawn("C"), "C");
    EXPECT_THAT(Take(), ElementsAre("C:Awake", "C:OnEnable")) << "outside a scope a behaviour awakes at once";
}

TEST_F(LifecycleTest, FrameRunsItsPhasesInOrder) {
    engine.AddSystem(std::make_unique<JournalSystem>(journal));
    Probe* a = AddProbe(Spawn("A"), "A");
    AddProbe(Spawn("B"), "B");
    // The routine begins in Start, during the first frame, and its first WaitFrame ends only in
    // the second. That is why the first list below has no routine entries.
    a->on["Start"] = [a] {
        a->StartCoroutine([](Probe* p) -> Routine {
            for (;;) {
                co_await WaitFrame();
                p->Note("routine");
                co_await WaitEndOfFrame();
                p->Note("endOfFrame");
            }
        }(a));
    };
    // Drops the Awake and OnEnable entries from setting up, so the lists below hold frame
    // callbacks only.
    Take();

    Step();
    EXPECT_THAT(Take(), ElementsAre("system:OnInput", "A:Start", "B:Start", "A:FixedUpdate", "B:FixedUpdate",
                                    "system:OnFixedStep", "A:Update", "B:Update", "A:LateUpdate",
                                    "B:LateUpdate", "system:OnRender", "system:OnFrameEnd"));
    Step();
    // WaitFrame resumes between Update and LateUpdate; WaitEndOfFrame resumes after rendering but
    // before the systems' OnFrameEnd.
    EXPECT_THAT(Take(), ElementsAre("system:OnInput", "A:FixedUpdate", "B:FixedUpdate", "system:OnFixedStep",
                                    "A:Update", "B:Update", "A:routine", "A:LateUpdate", "B:LateUpdate",
                                    "system:OnRender", "A:endOfFrame", "system:OnFrameEnd"));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenWithoutAFixedStep) {
    AddProbe(Spawn("A"), "A");
    Take();
    // Two frames of 0.01 s add up to one fixed step, so FixedUpdate is missing from the first
    // frame and appears in the second. Start must not wait for it.
    Step(1, 0.01f);
    Step(1, 0.01f);
    EXPECT_THAT(Take(), ElementsAre("A:Start", "A:Update", "A:LateUpdate", "A:FixedUpdate", "A:Update",
                                    "A:LateUpdate"));
}

TEST_F(LifecycleTest, DisablingStopsCallbacksUntilEnabledAgain) {
    Probe* a = AddProbe(Spawn("A"), "A");
    Step();
    Take();

    a->SetEnabled(false);
    // Repeating the call changes nothing, so the journal below has one OnDisable, not two.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isActiveAndEnabled());
    Step();
    a->SetEnabled(true);
    EXPECT_TRUE(a->isActiveAndEnabled());
    Step();
    // Start is in the filter to show its absence: the probe started in the first step, and
    // enabling it again does not start it anew.
    EXPECT_THAT(Take({"OnDisable", "OnEnable", "Update", "Start"}),
                ElementsAre("A:OnDisable", "A:OnEnable", "A:Update"));
}

TEST_F(LifecycleTest, DisabledAtBuildIsAwokenButNotEnabled) {
    Probe* a = nullptr;
    {
        BuildScope scope;
        a = AddProbe(Spawn("A"), "A");
        // Switched off while the scope still holds back Awake. Awake comes anyway when the scope
        // closes, but OnEnable and Start wait until the behaviour is enabled.
        a->SetEnabled(false);
    }
    Step();
    EXPECT_THAT(Take(), ElementsAre("A:Awake"));
    a->SetEnabled(true);
    Step();
    EXPECT_THAT(Take({"OnEnable", "Start", "Update"}), ElementsAre("A:OnEnable", "A:Start", "A:Update"));
}

// Start is owed from the first frame a behaviour is live; switching it off before then postpones it.
TEST_F(LifecycleTest, StartWaitsForTheFirstFrameTheBehaviourIsLive) {
    struct Case {
        // The captureless lambdas in the table convert to these plain function pointers, so each
        // receives its probe as an argument.
        const char* name;
        void (*off)(Probe&);
        void (*on)(Probe&);
    };
    const Case cases[] = {
        {"disabled", [](Probe& p) { p.SetEnabled(false); }, [](Probe& p) { p.SetEnabled(true); }},
        {"deactivated", [](Probe& p) { p.gameObject().SetActive(false); },
         [](Probe& p) { p.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = AddProbe(Spawn("A"), "A");
        // The probe has already had Awake and OnEnable, being made outside a scope, but no frame
        // has run yet, so Start is still owed.
        c.off(*p);
        Step(2);
        EXPECT_THAT(Take({"Start", "Update"}), IsEmpty());
        c.on(*p);
        Step(2);
        // Two frames give a single Start followed by two Updates, so the postponed Start still
        // comes before the first Update.
        EXPECT_THAT(Take({"Start", "Update"}), ElementsAre("A:Start", "A:Update", "A:Update"));
        Destroy(&p->gameObject());
        Step();
        Take();
    }
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtree) {
    GameObject* parent = Spawn("P");
    GameObject* child = Spawn("C", parent);
    GameObject* grandchild = Spawn("G", child);
    AddProbe(parent, "P");
    AddProbe(child, "C");
    AddProbe(grandchild, "G");
    Step();
    Take();

    parent->SetActive(false);
    // SetActive calls the whole subtree before it returns, parents first; no frame is needed.
    EXPECT_THAT(Take(), ElementsAre("P:OnDisable", "C:OnDisable", "G:OnDisable"));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    Step();
    EXPECT_THAT(Take(), IsEmpty()) << "nothing under an inactive parent is called";

    // The child is already inactive through its parent, so its own switch causes no callback now.
    // It does keep the child and the grandchild off when the parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("P:OnEnable")) << "a child switched off itself stays off";
    child->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("C:OnEnable", "G:OnEnable"));
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* shelf = Spawn("Shelf");
    shelf->SetActive(false);
    GameObject* item = Spawn("Item");
    AddProbe(item, "Item");
    Take();

    // The item's own active flag is not touched. Moving it under the inactive shelf changes only
    // its state in the hierarchy, and that is enough to call OnDisable during SetParent.
    item->transform().SetParent(&shelf->transform());
    EXPECT_FALSE(item->activeInHierarchy());
    item->transform().SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("Item:OnDisable", "Item:OnEnable"));
}

TEST_F(LifecycleTest, InactiveAtBuildIsNotAwokenUntilActivated) {
    GameObject* go = nullptr;
    {
        BuildScope scope;
        go = Spawn("Hidden");
        // Inactive before the scope closes, so unlike a disabled behaviour these two do not even
        // get Awake.
        go->SetActive(false);
        AddProbe(go, "H");
        AddProbe(Spawn("Inner", go), "I");
    }
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());

    go->SetActive(true);
    // The first activation makes up for the missed Awake. Each behaviour finishes its Awake and
    // OnEnable before the next one begins.
    EXPECT_THAT(Take(), ElementsAre("H:Awake", "H:OnEnable", "I:Awake", "I:OnEnable"));
    Step();
    EXPECT_THAT(Take({"Start", "Update"}), ElementsAre("H:Start", "I:Start", "H:Update", "I:Update"));
}

TEST_F(LifecycleTest, BehaviourCreatedDuringUpdateAwakesAtOnceAndStartsNextFrame) {
    Probe* spawner = AddProbe(Spawn("S"), "S");
    bool spawned = false;
    spawner->on["Update"] = [&] {
        // Without this guard a new object would be spawned in every frame and the second list
        // would not match.
        if (spawned) return;
        spawned = true;
        AddProbe(Spawn("N"), "N");
    };
    Take();
    Step();
    // N awakes in the middle of S's Update but gets neither Update nor LateUpdate in that frame;
    // the next frame begins with its Start.
    EXPECT_THAT(Take(),
                ElementsAre("S:Start", "S:FixedUpdate", "S:Update", "N:Awake", "N:OnEnable", "S:LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("N:Start", "S:FixedUpdate", "N:FixedUpdate", "S:Update", "N:Update",
                                    "S:LateUpdate", "N:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = Spawn("Doomed");
    Probe* p = AddProbe(go, "D");
    Probe* watcher = AddProbe(Spawn("W"), "W");
    // Weak references show when the objects are really gone, since the raw pointers may not be
    // read after the frame ends.
    Weak<GameObject> weakGo(go);
    Weak<Probe> weakProbe(p);
    Step();
    Take();

    bool armed = true;
    bool readableInLateUpdate = false;
    watcher->on["Update"] = [&] {
        if (armed) Destroy(go);
    };
    watcher->on["LateUpdate"] = [&] {
        // Later in the same frame the object is marked as being destroyed but still exists, so its
        // name can be read. Clearing the flag below keeps both callbacks from touching the dead
        // pointer in the next frame.
        if (armed) readableInLateUpdate = weakGo && go->destroying() && go->name == "Doomed";
        armed = false;
    };
    Step();
    EXPECT_TRUE(readableInLateUpdate);
    EXPECT_THAT(Take({"OnDisable", "OnDestroy"}), ElementsAre("D:OnDisable", "D:OnDestroy"));
    EXPECT_FALSE(weakGo);
    EXPECT_FALSE(weakProbe);
    EXPECT_EQ(engine.FindObject("Doomed"), nullptr);
    // Only the watcher is left.
    EXPECT_EQ(engine.behaviourCount(), 1);

    Step();
    EXPECT_THAT(Take({"Update"}), ElementsAre("W:Update"));
}

// Nothing is removed from the list being walked: a behaviour destroyed during Update is still called
// for the rest of that frame (its own Update too when it comes later in the order, LateUpdate either
// way), and is gone the next frame.
TEST_F(LifecycleTest, DestroyDuringUpdateKeepsTheFrameWalkIntact) {
    struct Case {
        const char* name;
        // True when the victim comes after the doer in the walk, so its Update is still ahead when
        // it is destroyed; false when its Update has already run.
        bool destroyLater;
        std::vector<std::string> frame;
        std::vector<std::string> next;
    };
    const Case cases[] = {
        {"later",
         true,
         {"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "B:OnDisable", "B:OnDestroy"},
         {"A:Update"}},
        {"earlier",
         false,
         {"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "A:OnDisable", "A:OnDestroy"},
         {"B:Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* a = AddProbe(Spawn("A"), "A");
        Probe* b = AddProbe(Spawn("B"), "B");
        Step();
        Take();

        Probe* doer = c.destroyLater ? a : b;
        Probe* victim = c.destroyLater ? b : a;
        bool armed = true;
        // The flag makes the destruction happen once. The callback holds a reference to it but a
        // copy of the victim pointer, which dangles after this frame and must not be used again.
        doer->on["Update"] = [&armed, victim] {
            if (armed) Destroy(&victim->gameObject());
            armed = false;
        };
        Step();
        EXPECT_EQ(Take({"Update", "LateUpdate", "OnDisable", "OnDestroy"}), c.frame);
        Step();
        EXPECT_EQ(Take({"Update"}), c.next);

        // The doer has to be gone before this pass of the loop ends, because its callback refers
        // to the local flag.
        Destroy(&doer->gameObject());
        Step();
        Take();
    }
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = Spawn("P");
    GameObject* child = Spawn("C", parent);
    AddProbe(parent, "P");
    AddProbe(child, "C");
    Weak<GameObject> weakChild(child);
    Weak<Transform> weakChildTransform(&child->transform());  // held through its object
    Step();
    Take();

    Destroy(parent);
    // The mark reaches the children inside the Destroy call, while the objects themselves last
    // until the frame ends.
    EXPECT_TRUE(child->destroying());
    EXPECT_EQ(weakChildTransform.get(), &child->transform()) << "readable until the end of the frame";
    Step();
    // The whole tree is disabled before any OnDestroy runs, parents first in both rounds.
    EXPECT_THAT(Take({"OnDisable", "OnDestroy"}),
                ElementsAre("P:OnDisable", "C:OnDisable", "P:OnDestroy", "C:OnDestroy"));
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakChildTransform);
    EXPECT_EQ(engine.objects().size(), 0u);
}

TEST_F(LifecycleTest, DestroyingAChildDetachesItFromItsParent) {
    GameObject* parent = Spawn("P");
    Destroy(Spawn("C", parent));
    Step();
    // The parent must drop its link when the child goes, or it would keep pointing at a freed
    // transform.
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingAComponentRemovesOnlyThatComponent) {
    GameObject* go = Spawn("Car");
    Probe* doomed = AddProbe(go, "D");
    Probe* kept = AddProbe(go, "K");
    auto* renderer = go->AddComponent<MeshRenderer>();
    Weak<Probe> weakDoomed(doomed);
    Step();
    Take();

    Destroy(doomed);
    // Lookup skips a component from the moment it is marked, so K is found although D was added
    // first and is still in memory.
    EXPECT_EQ(go->GetComponent<Probe>(), kept) << "a destroyed component is no longer found";
    Step();
    EXPECT_THAT(Take({"OnDisable", "OnDestroy"}), ElementsAre("D:OnDisable", "D:OnDestroy"));
    EXPECT_FALSE(weakDoomed);
    // The two are the kept probe and the renderer; the transform is not in this list.
    EXPECT_EQ(go->components().size(), 2u);
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), renderer);
    EXPECT_EQ(engine.behaviourCount(), 1);
    Step();
    EXPECT_THAT(Take({"Update"}), ElementsAre("K:Update"));
}

TEST_F(LifecycleTest, NeverAwokenBehaviourGetsNoOnDestroy) {
    GameObject* hidden = Spawn("Hidden");
    // Inactive before the probe is added, so the probe never awakes.
    hidden->SetActive(false);
    AddProbe(hidden, "H");
    {
        BuildScope scope;
        GameObject* pending = Spawn("Pending");
        AddProbe(pending, "P");
        // Destroyed while its Awake is still held back. Closing the scope must then skip that
        // Awake, or the journal below would not be empty.
        Destroy(pending);
    }
    Destroy(hidden);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(engine.objects().size(), 0u);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyAnotherObject) {
    GameObject* car = Spawn("Car");
    GameObject* marker = Spawn("Marker");
    Probe* carProbe = AddProbe(car, "Car");
    AddProbe(marker, "Marker");
    Weak<GameObject> weakMarker(marker);
    // This runs while the frame's destruction is under way. The marker joins the same round, so
    // one step is enough for both, and its callbacks follow those of the car.
    carProbe->on["OnDestroy"] = [marker] { Destroy(marker); };
    Step();
    Take();

    Destroy(car);
    Step();
    EXPECT_THAT(Take({"OnDisable", "OnDestroy"}),
                ElementsAre("Car:OnDisable", "Car:OnDestroy", "Marker:OnDisable", "Marker:OnDestroy"));
    EXPECT_FALSE(weakMarker);
    EXPECT_EQ(engine.objects().size(), 0u);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyAComponentOfAnotherObject) {
    Probe* car = AddProbe(Spawn("Car"), "Car");
    GameObject* hud = Spawn("Hud");
    Probe* gauge = AddProbe(hud, "Gauge");
    gauge->SetEnabled(false);  // never started: the case where start bookkeeping must not count it twice
    car->on["OnDestroy"] = [gauge] { Destroy(gauge); };
    Step();
    Take();

    Destroy(&car->gameObject());
    Step();
    // The gauge gets OnDestroy although it never started, because it had its Awake when it was
    // added; having awoken is what counts.
    EXPECT_THAT(Take({"OnDestroy"}), ElementsAre("Car:OnDestroy", "Gauge:OnDestroy"));
    // Only the component was destroyed: its object lives on with an empty list.
    EXPECT_THAT(hud->components(), IsEmpty());

    AddProbe(Spawn("Later"), "Later");
    Step();
    EXPECT_THAT(Take({"Start"}), ElementsAre("Later:Start")) << "objects made after the flush still start";
}

TEST_F(LifecycleTest, WhatIsAttachedToADestroyedTreeGoesWithIt) {
    GameObject* parent = Spawn("P");
    Weak<Probe> weakAdded;
    Weak<GameObject> weakChild;
    Step();

    // The tree is marked first, and the probe and the child are attached afterwards, before the
    // frame that removes it. Neither gets a Destroy call of its own.
    Destroy(parent);
    weakAdded = AddProbe(parent, "Added");
    GameObject* child = Spawn("C", parent);
    weakChild = child;
    AddProbe(child, "C");
    Step();
    // Both had their Awake when they were added, since the marked parent is still active, so both
    // are owed OnDestroy.
    EXPECT_THAT(Take({"OnDestroy"}), ElementsAre("Added:OnDestroy", "C:OnDestroy"));
    EXPECT_FALSE(weakAdded);
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(engine.objects().size(), 0u);
    EXPECT_EQ(engine.behaviourCount(), 0);
    // One more frame after the removal, to walk the lists when nothing is left in them.
    Step();
}

TEST_F(LifecycleTest, AwakeThatInstantiatesFinishesBeforeItsOwnOnEnable) {
    Template wheel("Wheel", [this](GameObject& root) { AddProbe(&root, "Wheel"); });
    {
        BuildScope scope;
        Probe* spawner = AddProbe(Spawn("Spawner"), "Spawner");
        spawner->on["Awake"] = [&] {
            // The wheel is made while the closing scope is already calling Awake. It awakes inside
            // this call and is not queued behind Other, so the spawner can use it at once; the
            // spawner's own OnEnable comes only after its Awake returns.
            Instantiate(wheel);
            spawner->Note("spawned");
        };
        AddProbe(Spawn("Other"), "Other");
    }
    EXPECT_THAT(Take(), ElementsAre("Spawner:Awake", "Wheel:Awake", "Wheel:OnEnable", "Spawner:spawned",
                                    "Spawner:OnEnable", "Other:Awake", "Other:OnEnable"));
}

// Colliders and widgets are plain components that register themselves while live in the world.
class Tracker : public Component {
public:
    explicit Tracker(Journal& journal) : out(&journal) {}

protected:
    void OnComponentActivated() override { out->push_back("Tracker:activated"); }
    void OnComponentDeactivated() override { out->push_back("Tracker:deactivated"); }

private:
    // Not owned. The journal has to outlive the component, which writes to it once more when its
    // object is destroyed.
    Journal* out;
};

TEST_F(LifecycleTest, PlainComponentsFollowTheLifeOfTheirObject) {
    GameObject* go = nullptr;
    {
        BuildScope scope;
        go = Spawn("Body");
        go->AddComponent<Tracker>(journal);
        // The scope holds back activation of plain components just as it holds back Awake.
        EXPECT_THAT(journal, IsEmpty());
    }
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    // Taken before the step: Destroy alone has not deactivated the component yet. The fourth entry
    // arrives with the end of the frame.
    EXPECT_THAT(Take(), ElementsAre("Tracker:activated", "Tracker:deactivated", "Tracker:activated"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("Tracker:deactivated"));

    Destroy(Spawn("Solo")->AddComponent<Tracker>(journal));
    Step();
    EXPECT_THAT(Take(), ElementsAre("Tracker:activated", "Tracker:deactivated"));

    Template model("Model", [this](GameObject& root) { root.AddComponent<Tracker>(journal); });
    // Asking for the prototype gets the builder run and the tracker added, yet neither that nor
    // the following frame may activate it.
    model.prototype();
    Step();
    EXPECT_THAT(Take(), IsEmpty()) << "a prototype's components never go live";
}

TEST(EngineTeardown, DestroysEverythingWithCallbacks) {
    // Declared outside the engine's block because the engine's destructor still writes to it.
    Journal journal;
    {
        Engine engine;
        GameObject* go = GameObject::Create("A");
        go->AddComponent<Probe>(journal, "A");
        GameObject::Create("Child", &go->transform())->AddComponent<Probe>(journal, "Child");
        engine.Frame(kStepFrame);
        // Leaves only what the teardown itself writes; the order is the same as when a live tree
        // is destroyed.
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("A:OnDisable", "Child:OnDisable", "A:OnDestroy", "Child:OnDestroy"));
    EXPECT_EQ(Engine::Instance, nullptr);
}

}  // namespace
}  // namespace engine::core_test
