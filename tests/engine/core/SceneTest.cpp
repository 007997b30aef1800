/*
 * Covers scene registration and loading, moving the world origin, and building objects from
 * templates. A scene is a named builder: LoadSceneNow replaces the active scene at once, while
 * SceneManager::LoadScene records a request that is carried out at the end of the frame. Templates
 * also wrap a builder, run once for an inactive prototype and once for each copy. Lifecycle calls
 * go to a journal, and Take reads them to check their order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ShiftOrigin.h"
#include "engine/core/Template.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SceneTest : public EngineTest {
protected:
    // Registering only stores the builders. Their objects are spawned when a scene is loaded, so
    // each test starts with no scene active.
    void SetUp() override {
        indexA = SceneManager::Register("A", [this] {
            GameObject* root = Spawn("RootA");
            AddProbe(root, "A");
            AddProbe(Spawn("ChildA", root), "ChildA");
        });
        indexB = SceneManager::Register("B", [this] { AddProbe(Spawn("RootB"), "B"); });
    }
    int indexA = -1;
    int indexB = -1;
};

TEST_F(SceneTest, RegistrationOrderIsTheBuildIndex) {
    EXPECT_EQ(indexA, 0);
    EXPECT_EQ(indexB, 1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // The name is the key: a repeated name keeps index 0 and the count stays at 2.
    EXPECT_EQ(SceneManager::Register("A", [] {}), 0) << "registering a name again replaces its builder";
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
}

TEST_F(SceneTest, LoadSceneNowBuildsAndAwakesTheScene) {
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    // Each object gets Awake directly followed by OnEnable, the parent before its child.
    EXPECT_THAT(Take(), ElementsAre("A:Awake", "A:OnEnable", "ChildA:Awake", "ChildA:OnEnable"));
    Scene first = SceneManager::GetActiveScene();
    EXPECT_EQ(first.name, "A");
    EXPECT_EQ(first.buildIndex, indexA);
    EXPECT_EQ(engine.FindObject("RootA")->sceneHandle(), first.handle);

    ASSERT_TRUE(engine.LoadSceneNow(indexA));
    EXPECT_NE(SceneManager::GetActiveScene().handle, first.handle) << "every load is a new scene instance";
    // RootA and ChildA of the new instance. The two from the first load are already gone, without
    // a frame having been stepped.
    EXPECT_EQ(engine.objects().size(), 2u);
}

TEST_F(SceneTest, LoadSceneWaitsForTheEndOfTheFrame) {
    engine.LoadSceneNow("A");
    GameObject* survivor = Spawn("Music");
    AddProbe(Spawn("MusicChild", survivor), "Music");
    // Called on the root alone; MusicChild survives with it.
    DontDestroyOnLoad(survivor);
    Probe* a = engine.FindObject("RootA")->GetComponent<Probe>();
    bool sawOldSceneInLateUpdate = false;
    a->on["Update"] = [] { SceneManager::LoadScene("B"); };
    a->on["LateUpdate"] = [&] { sawOldSceneInLateUpdate = engine.FindObject("ChildA") != nullptr; };
    // Drops the Awake and OnEnable entries of the setup, so the filtered journal below holds just
    // those caused by the load.
    Take();

    Step();
    EXPECT_TRUE(sawOldSceneInLateUpdate);
    // All the old objects are disabled first, then destroyed, and only then does the new scene
    // awake.
    EXPECT_THAT(Take({"OnDisable", "OnDestroy", "Awake", "OnEnable"}),
                ElementsAre("A:OnDisable", "ChildA:OnDisable", "A:OnDestroy", "ChildA:OnDestroy", "B:Awake",
                            "B:OnEnable"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(engine.FindObject("RootA"), nullptr);
    EXPECT_NE(engine.FindObject("RootB"), nullptr);
    EXPECT_NE(engine.FindObject("MusicChild"), nullptr);
    EXPECT_TRUE(survivor->survivesLoads());

    Step();
    // Music already started in the frame before and shows only its update. B awoke at the end of
    // that frame, so its Start comes now.
    EXPECT_THAT(Take({"Start", "Update"}), ElementsAre("B:Start", "Music:Update", "B:Update"));
}

TEST_F(SceneTest, LastRequestOfAFrameWinsAndByIndexWorksToo) {
    SceneManager::LoadScene("A");
    SceneManager::LoadScene(indexB);
    // Both requests fall into one frame, and the later one replaces the earlier, so A is not built
    // at all.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(engine.FindObject("RootA"), nullptr);
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndLoadsNothing) {
    engine.LoadSceneNow("A");
    const int handle = SceneManager::GetActiveScene().handle;
    struct Case {
        const char* name;
        bool (*load)(Engine&);
    };
    // LoadScene gives no result to check, so the deferred cases return true and are judged by the
    // log. The immediate ones negate LoadSceneNow, so true means that it reported failure. Index 2
    // is one past the last of the two registered scenes.
    const Case cases[] = {
        {"deferred by name",
         [](Engine&) {
             SceneManager::LoadScene("Moon");
             return true;
         }},
        {"deferred by index",
         [](Engine&) {
             SceneManager::LoadScene(7);
             return true;
         }},
        {"deferred by negative index",
         [](Engine&) {
             SceneManager::LoadScene(-1);
             return true;
         }},
        {"now by name", [](Engine& e) { return !e.LoadSceneNow("Moon"); }},
        {"now by index", [](Engine& e) { return !e.LoadSceneNow(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        EXPECT_TRUE(c.load(engine)) << "LoadSceneNow reports the failure";
        // Gives a deferred request its end of frame. Exactly one error line is expected, whether
        // it was logged at the call or here.
        Step();
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].level, LogLevel::Error);
        // Each load makes a new handle, so an equal handle also rules out a reload of the same
        // scene.
        EXPECT_EQ(SceneManager::GetActiveScene().handle, handle);
        EXPECT_NE(engine.FindObject("RootA"), nullptr);
    }
    Take();
}

TEST_F(SceneTest, ShiftOriginMovesEveryRootOfTheActiveSceneAndNothingElse) {
    GameObject* survivor = Spawn("Survivor");
    survivor->transform().localPosition = {1, 2, 3};
    DontDestroyOnLoad(survivor);
    Template wheel{"Wheel", [](GameObject&) {}};
    wheel.prototype().transform().localPosition = {0, 0, 5};
    engine.LoadSceneNow("A");
    GameObject* root = engine.FindObject("RootA");
    GameObject* child = engine.FindObject("ChildA");
    // These coordinates are exact in binary, so the shifted sums carry no rounding error: 2048.25
    // - 1600 = 448.25.
    root->transform().localPosition = {0.5f, 0, 2048.25f};
    child->transform().localPosition = {0, 1, 4};
    GameObject* parked = Spawn("Parked");  // inactive roots move too
    parked->transform().localPosition = {-2, 0, 1700.125f};
    parked->SetActive(false);

    // Returns the number of roots moved, here RootA and Parked. The child is not counted.
    EXPECT_EQ(ShiftOrigin({0, 0, -1600}), 2);
    EXPECT_EQ(root->transform().position(), Vector3(0.5f, 0, 448.25f));
    EXPECT_EQ(child->transform().localPosition, Vector3(0, 1, 4));
    // The child's local position is untouched and it follows its parent: 4 + 448.25 = 452.25.
    // Shifting it too would move it twice.
    EXPECT_EQ(child->transform().position(), Vector3(0.5f, 1, 452.25f));
    EXPECT_EQ(parked->transform().position(), Vector3(-2, 0, 100.125f));
    EXPECT_EQ(survivor->transform().position(), Vector3(1, 2, 3)) << "another scene's object stays";
    EXPECT_EQ(wheel.prototype().transform().position(), Vector3(0, 0, 5)) << "prototypes are in no scene";
    Take();
}

class TemplateTest : public EngineTest {
protected:
    // The builder wires the wheel into the body before anything awakes.
    struct Body : Probe {
        using Probe::Probe;
        Probe* wheel = nullptr;
        // The base call comes first so that the Awake entry precedes the note. The note shows
        // whether the builder had already set the wheel when Awake ran.
        void Awake() override {
            Probe::Awake();
            Note(wheel ? "wired" : "unwired");
        }
    };

    // Adds the body before its wheel exists, so the link is set only in the last step. Awake has
    // to wait until the whole builder has returned, or the body would note that it is unwired.
    Template car{"Car", [this](GameObject& root) {
                     ++builds;
                     Body* body = root.AddComponent<Body>(journal, "Body");
                     body->wheel = AddProbe(Spawn("Wheel", &root), "Wheel");
                 }};
    // Counts builder runs, whether for a copy or for the prototype.
    int builds = 0;
};

TEST_F(TemplateTest, InstantiateBuildsAFreshCopyAtThePoseAndAwakesItAfterTheBuilder) {
    const Vector3 at{1, 2, 3};
    const Quaternion facing = Quaternion::Euler(0, 90, 0);
    GameObject* first = Instantiate(car, at, facing);
    EXPECT_THAT(Take(),
                ElementsAre("Body:Awake", "Body:wired", "Body:OnEnable", "Wheel:Awake", "Wheel:OnEnable"));
    EXPECT_EQ(first->name, "Car(Clone)");
    EXPECT_EQ(first->transform().position(), at);
    // Compares by angle with a small tolerance, since rotation values are subject to rounding.
    EXPECT_LT(Quaternion::Angle(first->transform().rotation(), facing), 0.2f);
    ASSERT_NE(first->transform().Find("Wheel"), nullptr);

    GameObject* second = Instantiate(car);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->transform().position(), Vector3::zero());
    EXPECT_EQ(builds, 2);
    // Each copy points to its own wheel. Sharing one would mean the link was carried over from
    // another build.
    EXPECT_NE(second->GetComponent<Body>()->wheel, first->GetComponent<Body>()->wheel);
}

TEST_F(TemplateTest, InstantiateUnderAParentJoinsItsScene) {
    GameObject* lane = Spawn("Lane");
    GameObject* copy = Instantiate(car, &lane->transform());
    EXPECT_EQ(copy->transform().parent(), &lane->transform());
    EXPECT_EQ(copy->sceneHandle(), lane->sceneHandle());
}

TEST_F(TemplateTest, PrototypeIsAnInactiveCopyOutsideEveryScene) {
    SceneManager::Register("Road", [] {});
    GameObject& proto = car.prototype();
    // The first call builds the prototype and later calls return the same object, so the count
    // stays at 1.
    EXPECT_EQ(&car.prototype(), &proto);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(proto.activeSelf());
    EXPECT_FALSE(proto.activeInHierarchy());
    EXPECT_EQ(proto.sceneHandle(), Engine::kAssetScene);
    // Searching by name must not find prototype objects, or game code could pick one up instead of
    // a live copy.
    EXPECT_EQ(engine.FindObject("Car"), nullptr);
    EXPECT_EQ(engine.FindObject("Wheel"), nullptr);
    ASSERT_NE(car.prototypeComponent<Body>(), nullptr);
    EXPECT_NE(car.prototypeComponent<Body>()->wheel, nullptr);

    Step();
    engine.LoadSceneNow("Road");
    Step();
    EXPECT_EQ(&car.prototype(), &proto) << "the prototype survives scene loads";
    EXPECT_EQ(builds, 1);
    // The journal has not been read before in this test, so an empty result covers the build, both
    // frames and the scene load.
    EXPECT_THAT(Take(), IsEmpty()) << "the prototype is never awoken";

    GameObject* copy = Instantiate(car);
    EXPECT_TRUE(copy->activeInHierarchy()) << "copies do not inherit the prototype's inactivity";
    EXPECT_EQ(copy->sceneHandle(), SceneManager::GetActiveScene().handle);
}

TEST_F(TemplateTest, PrefabReadsTheRootComponentOfThePrototype) {
    // Passes on the builder of car, so the new template builds the same body and wheel but owns a
    // separate prototype.
    auto asset = std::make_shared<Template>("Car", car.builder());
    Prefab<Body> prefab{asset};
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab.get(), asset->prototype().GetComponent<Body>());
    // A default-constructed prefab has no template: it tests false and get() returns null instead
    // of failing.
    EXPECT_FALSE(Prefab<Body>{});
    EXPECT_EQ(Prefab<Body>{}.get(), nullptr);
}

TEST_F(TemplateTest, DroppingTheTemplateDestroysItsPrototype) {
    auto asset = std::make_shared<Template>("Truck", car.builder());
    // A weak reference does not keep the prototype alive, and it tests false once the object is
    // gone.
    Weak<GameObject> proto(&asset->prototype());
    asset.reset();
    Step();
    EXPECT_FALSE(proto);
    EXPECT_TRUE(engine.objects().empty());
}

}  // namespace
}  // namespace engine::core_test
