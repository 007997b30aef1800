// The written order of a race's fixed step (content/race/RaceScene.cpp), pinned on the content's own
// "Play0": which behaviours step in which order, that the physics callbacks come after all of them,
// and what the order decides (what is placed from the car before or after its move).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/race/FollowCar.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/vehicle/InputSystem.h"
#include "game/world/CarAI.h"
#include "game/world/FloatingOrigin.h"
#include "game/world/PoliceCar.h"
#include "game/world/PoolW.h"
#include "game/world/SpawnParent.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

// Writes what it hears to a journal: its own FixedUpdate when it has a label, and every physics
// callback of its object (on the car: of the car and all its volumes).
class JournalProbe : public engine::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void()> onFixedUpdate;

    void FixedUpdate() override {
        if (!label.empty()) journal->push_back(label);
        if (onFixedUpdate) onFixedUpdate();
    }
    void OnTriggerEnter(engine::Collider& other) override { Note("trigger enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("trigger stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("trigger exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { Note("contact enter", *c.collider); }
    void OnCollisionStay(const engine::Collision& c) override { Note("contact stay", *c.collider); }

private:
    void Note(const char* what, engine::Collider& other) {
        journal->push_back(std::string(what) + " " + other.gameObject().name);
    }
};

class StepOrderTest : public ContentRaceTest {
protected:
    JournalProbe* Probe(engine::GameObject& on, const char* label = "") {
        auto* probe = on.AddComponent<JournalProbe>();
        probe->journal = &journal;
        probe->label = label;
        return probe;
    }

    // The behaviours of the race that step, in the order the engine calls their FixedUpdate.
    std::vector<std::string> Steppers() const {
        std::vector<std::string> out;
        for (engine::Behaviour* b : engine->behaviourOrder()) {
            if (!b->isActiveAndEnabled() || !b->gameObject().activeInHierarchy()) continue;
            std::string name = dynamic_cast<FloatingOrigin*>(b)       ? "FloatingOrigin"
                               : dynamic_cast<content::FollowCar*>(b) ? "FollowCar"
                               : dynamic_cast<GamePlay*>(b)           ? "GamePlay"
                               : dynamic_cast<InputSystem*>(b)        ? "InputSystem"
                               : dynamic_cast<CarAI*>(b)              ? "CarAI"
                               : dynamic_cast<PoliceCar*>(b)          ? "PoliceCar"
                               : dynamic_cast<JournalProbe*>(b)       ? static_cast<JournalProbe*>(b)->label
                                                                      : std::string();
            if (name.empty() || (!out.empty() && out.back() == name && name == "CarAI")) continue;
            out.push_back(name);
        }
        return out;
    }

    std::vector<std::string> journal;
};

TEST_F(StepOrderTest, ARaceStepRunsItsBehavioursInTheWrittenOrderThenThePhysicsCallbacks) {
    // A probe from before the race scene steps before all of it; one made after the set-up after it.
    engine::GameObject* early = engine::GameObject::Create("EarlyProbe");
    engine::DontDestroyOnLoad(early);
    JournalProbe* first = Probe(*early, "first");
    EnterMap(0, Map::Type::No);
    Probe(*engine::GameObject::Create("LateProbe"), "last");
    Probe(Car().gameObject());  // hears the callbacks of the car and its volumes

    // The order is the order of creation: the process's probe, then the scene as RaceScene.cpp
    // builds it, then what GamePlay's set-up creates (the car, the traffic pool, the police car),
    // then the late probe.
    Seconds(3.1f);
    InputSystem::Instance->Accel(true);
    for (int i = 0; i < 3000 && !GamePlay::Instance->policeCar->gameObject().activeSelf(); ++i) Steps(1);
    ASSERT_TRUE(GamePlay::Instance->policeCar->gameObject().activeSelf()) << "the car never reached 80 km/h";
    Seconds(2);
    const std::vector<std::string> expected = {"first",       "FloatingOrigin", "FollowCar", "GamePlay",
                                               "InputSystem", "CarAI",          "PoliceCar", "last"};
    ASSERT_FALSE(PoolW::Instance->caraiActive.empty());
    EXPECT_EQ(Steppers(), expected);

    // What the order decides, seen from the car's pose when the step began.
    const engine::Transform& hide = engine->FindObject("HideTrigger")->transform();
    float carZAtStart = 0;
    first->onFixedUpdate = [&] { carZAtStart = CarZ(); };
    int stepsWithCallbacks = 0;
    for (int step = 0; step < 250; ++step) {
        journal.clear();
        Steps(1);
        SCOPED_TRACE("step " + std::to_string(step));
        // Every FixedUpdate comes before any physics callback.
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(journal[0], "first");
        EXPECT_EQ(journal[1], "last");
        for (size_t i = 2; i < journal.size(); ++i)
            EXPECT_NE(journal[i].find(' '), std::string::npos) << journal[i];
        stepsWithCallbacks += journal.size() > 2;
        // GamePlay and FollowCar place from the car as it stood before InputSystem moved it.
        const float originZ = GamePlay::Instance->transform().position().z;
        EXPECT_FLOAT_EQ(GameMgr::Instance->distance, (carZAtStart - originZ) * 0.001f);
        EXPECT_FLOAT_EQ(GameMgr::Instance->spawnParent->transform().position().z, carZAtStart + 100);
        EXPECT_FLOAT_EQ(hide.position().z, carZAtStart - 30);
    }
    EXPECT_GT(stepsWithCallbacks, 200);
}

}  // namespace
