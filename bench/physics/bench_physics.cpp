// The physics pass at the race's scale: 40 kinematic traffic boxes moving each step, 20 static walls,
// 40 static trigger volumes, and 4 ray casts per step.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Vector3;

constexpr float kStep = 0.02f;
// Ten 40-metre walls per side, 40 triggers and 40 cars at 10-metre spacing each fill exactly this
// length, so changing it means changing those counts too.
constexpr float kRoadLength = 400;  // metres the scene repeats over
constexpr int kTrafficLayer = 8;
constexpr int kTriggerLayer = 9;  // never in a ray mask, as content does

// Leaves the layer as created; callers that need another one set it on the returned object.
GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

// The scene shared by the three benchmarks. Each builds its own, so traffic and ray positions
// start the same every time.
class Race {
public:
    Race() {
        world = engine.AddSystem(std::make_unique<PhysicsWorld>());
        // Centres at 20, 60, ... 380 with length 40 make an unbroken wall from 0 to 400 on each
        // side.
        for (int i = 0; i < 10; ++i)
            for (float side : {-1.0f, 1.0f})
                MakeBox("Wall", {side * 8, 0.5f, 20 + 40.0f * i}, {1, 1, 40}, false);
        // Triggers sit at 5, 15, ... 395, halfway between the cars' starting places, so pairs
        // begin and end as traffic moves. At 10 m/s a 4-metre car advances 0.2 per step and
        // overlaps a 1-metre trigger for about 25 steps.
        for (int i = 0; i < 40; ++i) {
            MakeBox("Trigger", {0, 1, 5 + 10.0f * i}, {14, 2, 1}, true)->layer = kTriggerLayer;
        }
        const float lanes[] = {-5.25f, -1.75f, 1.75f, 5.25f};
        for (int i = 0; i < 40; ++i) {
            GameObject* car = MakeBox("Car", {lanes[i % 4], 0.75f, 10.0f * i}, {2, 1.5f, 4}, false);
            car->layer = kTrafficLayer;
            car->AddComponent<engine::Rigidbody>()->isKinematic = true;
            traffic.push_back(car);
            // Speeds run from 10 to 16 m/s, so cars in one lane drift relative to each other. This
            // list must stay index for index with traffic.
            speeds.push_back(10.0f + static_cast<float>(i % 7));
        }
        // One untimed frame, so first-frame work stays out of the measurements.
        engine.Frame(kStep);
    }

    void MoveTraffic() {
        for (size_t i = 0; i < traffic.size(); ++i) {
            Vector3 p = traffic[i]->transform().position();
            p.z += speeds[i] * kStep;
            // Subtracting keeps the overshoot: 400.1 becomes 0.1, not 0.
            if (p.z > kRoadLength) p.z -= kRoadLength;
            traffic[i]->transform().SetPosition(p);
        }
    }

    // The player's look-ahead and side rays, as a driving step casts them.
    int CastRays() {
        int hits = 0;
        engine::RaycastHit hit;
        // Bits 8 and 0, so 257: traffic plus layer 0. Bit 9 is clear, which leaves the triggers
        // out.
        const std::uint32_t mask = 1u << kTrafficLayer | 1u;
        const Vector3 from{0, 0.75f, rayZ};
        hits += world->Raycast(from, {0, 0, 1}, hit, 60, mask);
        hits += world->Raycast(from, {1, 0, 0}, hit, 10, mask);
        hits += world->Raycast(from, {-1, 0, 0}, hit, 10, mask);
        hits += world->Raycast(from, {0, 0, -1}, hit, 30, mask);
        // 0.4 per call is 20 m/s at the 0.02 step, so successive calls query different places.
        rayZ += 0.4f;
        if (rayZ > kRoadLength) rayZ = 0;
        return hits;
    }

    engine::Engine engine;
    // Owned by engine, which took the unique_ptr; never delete it here.
    PhysicsWorld* world = nullptr;
    std::vector<GameObject*> traffic;
    std::vector<float> speeds;
    float rayZ = 0;
};

void BM_PhysicsPass(benchmark::State& state) {
    Race race;
    for (auto _ : state) {
        race.MoveTraffic();
        // Calls the physics system directly, so the rest of a frame is not timed.
        race.world->OnFixedStep(kStep);
    }
    state.counters["pairs"] = race.world->touchingPairCount();
    state.counters["colliders"] = race.world->liveColliderCount();
}
BENCHMARK(BM_PhysicsPass)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Race race;
    int hits = 0;
    // Traffic stands still here and no pass runs; only the ray origin moves.
    for (auto _ : state) hits += race.CastRays();
    benchmark::DoNotOptimize(hits);
    // Four rays per CastRays call, so the reported rate is per ray.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// One fixed step of the race: traffic moves, the pass runs, the player casts its 4 rays.
void BM_RaceStep(benchmark::State& state) {
    Race race;
    int hits = 0;
    for (auto _ : state) {
        race.MoveTraffic();
        race.world->OnFixedStep(kStep);
        hits += race.CastRays();
    }
    // Using the total keeps the compiler from discarding the ray results.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

}  // namespace
