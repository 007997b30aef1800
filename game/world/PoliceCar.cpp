/*
 * Runs the chase as one pass per physics step: the speed rule picks chasing or pacing and, while
 * chasing, may refresh the lane distances; lane choice reads those distances, and driving then
 * moves and turns the car. The scan results, chosen lane, steering and pacing threshold persist
 * between steps, so a choice made between two scans rests on the last results. Without a player
 * nothing moves.
 */
#include "game/world/PoliceCar.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"

using engine::Mathf;
using engine::Vector3;

void PoliceCar::Start() {
    if (audio) audio->Play();
}

void PoliceCar::FixedUpdate() {
    if (!player) return;
    const float dt = engine::Time::deltaTime();
    const float playerZ = player->transform().position().z;
    // The race controller's car is the one whose speed is paced; `player` gives the position.
    LineCarControl* racer = GameMgr::Instance ? GameMgr::Instance->lineCarControl.get() : nullptr;
    const float playerSpeed = racer ? racer->speed : player->speed;

    SpeedRule(dt, playerZ, playerSpeed);
    ChooseLane();
    Drive(dt, playerZ);
}

void PoliceCar::SpeedRule(float dt, float playerZ, float playerSpeed) {
    const Vector3 pos = transform().position();
    // The changing threshold gives hysteresis: 11 ahead starts pacing and sets d to 0, so 3 ahead
    // still paces; level or behind restores 10.
    if (pos.z > playerZ + d) {
        // A player speed of 30 gives a pace of about 27.9, so the player gains on the police car
        // and the chase can resume.
        const float pace = playerSpeed * 3.6f * 0.277f - 2;
        speed = Mathf::Lerp(speed, pace, dt);
        d = 0;  // pacing lasts while it stays ahead at all
        return;
    }
    d = 10;
    speed += 5 * dt;  // no upper limit
    if (road) {
        // The lane markers are carried along 2 units behind the car, keeping their own x, so the
        // scan rays start near it.
        road->SetPosition(Vector3(road->position().x, pos.y, pos.z - 2));
    }
    t += dt;
    if (t > 0.2f) {
        t = 0;
        ScanLanes();
    }
}

void PoliceCar::ScanLanes() {
    const size_t lanes = std::min(roadWays.size(), static_cast<size_t>(kLanes));
    for (size_t i = 0; i < lanes; ++i) {
        if (!roadWays[i]) continue;
        engine::RaycastHit result;
        // A miss is stored as the full length, so that ChooseLane ranks it above any nearer hit.
        if (!engine::Physics::Raycast(roadWays[i]->position(), Vector3::forward(), result, kScanLength, lm,
                                      &transform()))
            result.distance = kScanLength;
        hit[i] = result;
    }
}

void PoliceCar::ChooseLane() {
    const size_t lanes = std::min(roadWays.size(), static_cast<size_t>(kLanes));
    int best = -1;
    for (size_t i = 0; i < lanes; ++i) {
        if (!roadWays[i]) continue;
        // The strict comparison keeps the earlier lane on a tie.
        if (best < 0 || hit[i].distance > hit[static_cast<size_t>(best)].distance) best = static_cast<int>(i);
    }
    if (best >= 0) gotoRoad = roadWays[static_cast<size_t>(best)]->position().x;
}

void PoliceCar::Drive(float dt, float playerZ) {
    transform().Translate(Vector3(0, 0, speed * dt));
    for (engine::GameObject* wheel : {Wheel1, Wheel2})
        if (wheel) wheel->transform().Rotate(Vector3(speed, 0, 0));  // degrees per step
    for (engine::GameObject* beacon : {BlueLight, RedLight})
        if (beacon) beacon->transform().Rotate(Vector3(0, 10, 0));
    Slide(dt, playerZ);
    target = engine::Quaternion::Euler(0, steer * angle, 0);
    if (body)
        body->transform().SetRotation(
            engine::Quaternion::Slerp(body->transform().rotation(), target, dt * angleSpeed));
}

void PoliceCar::Slide(float dt, float playerZ) {
    const Vector3 pos = transform().position();
    // Behind or less than 10 ahead, the car slides to the chosen lane at a fixed 5 units per
    // second; further ahead it follows the player's x instead.
    if (pos.z < playerZ + 10) {
        const float dx = pos.x - gotoRoad;
        if (dx >= 0.2f) {
            transform().TranslateWorld(Vector3(-5 * dt, 0, 0));
            steer = -1;
        } else if (dx <= -0.2f) {
            transform().TranslateWorld(Vector3(5 * dt, 0, 0));
            steer = 1;
        } else {
            steer = 0;
        }
        return;
    }
    const float dx = pos.x - player->transform().position().x;
    // The sideways rate grows with speed: at 50 it is 2 units per second.
    const float step = speed * 0.04f * dt;
    float aim = 0;
    if (dx >= 0.2f) {
        transform().TranslateWorld(Vector3(-step, 0, 0));
        aim = -1;
    } else if (dx <= -0.2f) {
        transform().TranslateWorld(Vector3(step, 0, 0));
        aim = 1;
    }
    // Steering eases toward its aim here, whereas the lane branch sets it outright.
    steer = Mathf::Lerp(steer, aim, 2 * dt);
}
