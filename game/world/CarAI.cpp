#include "game/world/CarAI.h"

#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameMgr.h"
#include "game/core/Tags.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"
#include "game/world/RoadSetting.h"

using engine::Vector3;

namespace {

bool TwoWay() {
    MapManager* maps = MapManager::Instance;
    return maps && maps->currentMap && maps->currentMap->type == Map::Type::Two;
}

bool NearSide(Way lane) {
    return lane == Way::One || lane == Way::Two;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and placement

void CarAI::Awake() {
    if (RoadSetting::Instance) roadWay = RoadSetting::Instance->roadWay;
    rig = gameObject().GetComponent<engine::Rigidbody>();
}

void CarAI::Start() {
    ApplyFacing();
}

void CarAI::ApplyFacing() {
    if (!TwoWay()) return;  // the spawner's rotation stays
    transform().SetEulerAngles(NearSide(way) ? Vector3(0, 180, 0) : Vector3(0, 0, 0));
}

void CarAI::BeforeGetObject() {
    const float low = GameMgr::Instance ? GameMgr::Instance->aiSpeed : 8.0f;
    speed = engine::Random::Range(low, low + 10);
    restimer = static_cast<float>(engine::Random::Range(6, 10));
    timer = 0;
    type = engine::Random::Range(0, 2) == 0 ? AIType::Vertical : AIType::Chanage;
    if (GameMgr::Instance && GameMgr::Instance->police) type = AIType::Vertical;
    ApplyFacing();
}

// ---------------------------------------------------------------------------------------------
// Driving

void CarAI::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    if (type == AIType::Chanage)
        MoveChanage();
    else
        MoveVertical();
    t += dt;
    if (t > kRayInterval) {
        t = 0;
        RayHit();
    }
    // Followed and blocked at once: the two cancel.
    if (addSpeed) speed += 4 * dt;
    if (minSpeed) speed -= 4 * dt;
}

void CarAI::MoveVertical() {
    transform().Translate(Vector3(0, 0, speed * engine::Time::deltaTime()));
}

void CarAI::MoveChanage() {
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer >= restimer) {
        change = true;
        restimer = 10000;  // no new change starts during this one
        RandomWay();
    }
    transform().Translate(Vector3(0, 0, speed * dt));
    if (!change) return;

    // World x either way the car faces: 0.25 units per second toward the target lane.
    const float dx = transform().position().x - temp;
    if (dx >= 0.2f) {
        transform().TranslateWorld(Vector3(-0.25f * dt, 0, 0));
    } else if (dx < -0.2f) {
        transform().TranslateWorld(Vector3(0.25f * dt, 0, 0));
    } else {
        change = false;
        timer = 0;
        restimer = static_cast<float>(engine::Random::Range(3, 5));
    }
}

void CarAI::RandomWay() {
    if (TwoWay()) {
        // A car keeps to its side of the road; the draw may leave it in its lane.
        const bool second = engine::Random::Range(0, 2) == 1;
        if (NearSide(way))
            way = second ? Way::Two : Way::One;
        else
            way = second ? Way::Foure : Way::Three;
    } else {
        way = static_cast<Way>(engine::Random::Range(0, 4));
    }
    temp = LaneX(way);
}

float CarAI::LaneX(Way lane) const {
    const size_t i = static_cast<size_t>(lane);
    if (i < roadWay.size()) return roadWay[i];
    engine::Log::Warning("world", "lane table has no lane " + std::to_string(i) + "; the car keeps its line");
    return transform().position().x;
}

void CarAI::RayHit() {
    // Along the world z axis (the player's driving direction), whichever way the car faces.
    const Vector3 origin = transform().position();
    engine::RaycastHit hit;
    engine::RaycastHit behind;
    std::tie(minSpeed, addSpeed) = engine::Physics::RaycastPair(
        origin, Vector3::forward(), hit, Vector3::back(), behind, kRayLength, lm, &transform());
}

void CarAI::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || !collision.collider->gameObject().CompareTag(kTagPlayer)) return;
    // The body is kinematic: this velocity does not move it.
    if (rig) rig->velocity = Vector3(0, 0, 15);
}

// ---------------------------------------------------------------------------------------------
// Lights

void CarAI::RedLight(bool b) {
    if (lightRed) lightRed->SetActive(b);
}

void CarAI::YellowLight() {
    StartCoroutine(Yellow(), "Yellow");
}

engine::Routine CarAI::Yellow() {
    // Lit for 0.4 s without a visible gap, then hidden.
    if (lightYellow) lightYellow->SetActive(true);
    for (int i = 0; i < 4; ++i) {
        co_await engine::WaitSeconds(0.1f);
        if (lightYellow) lightYellow->SetActive(false);
        if (i < 3 && lightYellow) lightYellow->SetActive(true);
    }
}
