/*
 * Runs one busy traffic scene twice and demands identical results. Each run builds its own scene,
 * steps it 200 times while objects are switched off, reused and destroyed, and copies out the call
 * log and final positions before the scene is torn down. The two copies are then compared exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

using ::testing::Contains;
using ::testing::Field;

class Drive : public Behaviour {
public:
    float speed = 0;  // units/s along +z
    void FixedUpdate() override { transform().TranslateWorld({0, 0, speed * Time::deltaTime()}); }
};

// Holds plain copies, so it stays valid after the scene and its objects are gone.
struct Outcome {
    CallLog calls;
    std::vector<Vector3> positions;  // of every object still there at the end, in creation order
};

// Traffic in three lanes through three gates, a player drifting into the right wall, a car recycled
// from inside a callback and one destroyed mid-run.
Outcome RunScenario() {
    Outcome out;
    {
        // Lives in an inner block so that it is destroyed before the function returns, and the
        // next run does not overlap with it.
        PhysicsScene scene;
        scene.Box("WallLeft", {{-5.5f, 0, 100}, {0.5f, 2, 100}});
        scene.Box("WallRight", {{5.5f, 0, 100}, {0.5f, 2, 100}});
        for (int g = 1; g <= 3; ++g)
            scene.Watch(
                scene.Box("Gate" + std::to_string(g), {{0, 0, 20.0f * g}, {5, 2, 1}, Body::None, true}));
        const float lanes[] = {-3, 0, 3};
        std::vector<GameObject*> traffic;
        for (int i = 0; i < 6; ++i) {
            GameObject* car = scene.Box("T" + std::to_string(i),
                                        {{lanes[i % 3], 0, 4.0f * i}, {1, 0.75f, 2}, Body::Kinematic});
            // Speeds run from 8 to 23, so in each lane the car that starts ahead is also the
            // faster one.
            car->AddComponent<Drive>()->speed = 8.0f + 3.0f * static_cast<float>(i);
            scene.Watch(car);
            traffic.push_back(car);
        }
        GameObject* player = scene.Box("Player", {{1.5f, 0, 0}, {1, 0.75f, 2}, Body::Dynamic});
        player->GetComponent<Rigidbody>()->velocity = {2, 0, 12};
        scene.Watch(player);

        scene.engine.FindObject("Gate2")->GetComponent<PhysicsProbe>()->onCall =
            [recycled = traffic[3]](const Call& c) {
                if (c.what == "TriggerEnter" && c.other == "T3") recycled->SetActive(false);
            };
        for (int n = 1; n <= 200; ++n) {
            if (n == 80) {
                traffic[3]->transform().SetPosition({0, 0, 0});
                traffic[3]->SetActive(true);
            }
            // T5 is then missing from the final positions, and its pointer in the list must not be
            // used after this.
            if (n == 120) Destroy(traffic[5]);
            scene.Step();
        }
        out.calls = scene.calls;
        for (const auto& go : scene.engine.objects()) out.positions.push_back(go->transform().position());
    }
    return out;
}

TEST(DeterminismTest, SameScenarioGivesTheSameCallsAndPoses) {
    const Outcome first = RunScenario();
    const Outcome second = RunScenario();
    EXPECT_EQ(first.calls, second.calls);
    // Compared without a tolerance, since even a tiny drift would mean the runs differed.
    EXPECT_EQ(first.positions, second.positions);
    // Two empty logs would also be equal, so this makes sure that the scene really produced each
    // kind of call.
    for (const char* kind : {"TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionStay"})
        EXPECT_THAT(first.calls, Contains(Field(&Call::what, std::string(kind))))
            << "the scenario exercises " << kind;
}

}  // namespace
}  // namespace engine::physics_test
