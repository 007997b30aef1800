/*
 * Places traffic for one lane: Spawn, called from outside once per step, runs the wait and the
 * attempt, while the trigger callbacks track which AI-tagged objects occupy the volume. The two
 * halves meet in can, timer and restime.
 */
#include "game/world/SpawnCar.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMgr.h"
#include "game/core/Tags.h"
#include "game/world/CarAI.h"
#include "game/world/PoolW.h"

void SpawnCar::Awake() {
    restime = engine::Random::Range(2.0f, 3.0f);
}

void SpawnCar::Spawn() {
    timer += engine::Time::deltaTime();
    if (timer <= restime || !can) return;

    PoolW* pool = PoolW::Instance;
    // Without a GameMgr the cap is 0, so the size test fails and nothing is placed.
    const int cap = GameMgr::Instance ? GameMgr::Instance->aiNum : 0;
    if (pool && static_cast<int>(pool->caraiActive.size()) < cap) {
        if (CarAI* car = pool->GetAICar()) {
            car->transform().SetPosition(transform().position());
            car->transform().SetRotation(transform().rotation());
            car->way = way;
            // Comes after position, rotation and way, so the call finds the car already set up for
            // its lane.
            car->BeforeGetObject();
        }
    }
    timer = 0;
    restime = engine::Random::Range(2.0f, 3.0f);
}

void SpawnCar::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kTagAI)) return;
    can = false;
    aiList.push_back(&other.gameObject());
}

void SpawnCar::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kTagAI)) return;
    auto it = std::find(aiList.begin(), aiList.end(), &other.gameObject());
    // An object that was not recorded erases nothing.
    if (it != aiList.end()) aiList.erase(it);
    if (aiList.empty()) {
        can = true;
        timer = 0;
        restime = engine::Random::Range(1.0f, 2.0f);
    }
}
