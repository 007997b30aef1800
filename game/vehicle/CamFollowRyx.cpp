/*
 * A start-up routine finds the camera, the car's rigid body and the follow point; from then on
 * each frame reads the car's speed, sets the field of view, then places and aims this object. The
 * smoothing starts from the transform and field of view left by the frame before, so anything else
 * that moves this object also shifts the follow.
 */
#include "game/vehicle/CamFollowRyx.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/core/Tags.h"

void CamFollowRyx::Start() {
    StartCoroutine(FindPlayer(), "FindPlayer");
}

// The camera is taken before the wait, the car after it. If several objects carry the tag, the
// first one returned is used.
engine::Routine CamFollowRyx::FindPlayer() {
    currentCamera = gameObject().GetComponent<engine::Camera>();
    co_await engine::WaitEndOfFrame();
    auto players = engine::Engine::Get().FindObjectsWithTag(kTagPlayer);
    if (players.empty()) {
        engine::Log::Info("camera", "CamFollowRyx: nothing is tagged Player; the chase camera stays idle");
        co_return;
    }
    engine::GameObject* car = players.front();
    carRigidBody = car->GetComponent<engine::Rigidbody>();
    engine::Transform* body = car->transform().Find("Body");
    target = body ? body->Find("FollowPos") : nullptr;
    if (!carRigidBody || !target)
        engine::Log::Warning("camera",
                             "CamFollowRyx: the Player car lacks a rigid body or Body/FollowPos; idle");
}

// Reads `speed` in mph, so Update sets that first: 35 mph aims for 60 + 7 = 67 degrees.
void CamFollowRyx::FollowFieldOfView(float dt) {
    if (!currentCamera) return;
    float fov =
        engine::Mathf::Lerp(currentCamera->fieldOfView, minFov + std::fabs(speed / 5), dt * speedDamp);
    currentCamera->fieldOfView = engine::Mathf::Clamp(fov, minFov, maxFov);
}

void CamFollowRyx::Update() {
    if (!target || !carRigidBody) return;
    const float dt = engine::Time::deltaTime();
    const float carSpeed = carRigidBody->velocity.magnitude();
    speed = carSpeed * kMilesPerHourPerUnit;
    FollowFieldOfView(dt);

    // The aim point, and how hard the heading follows it: not at all at rest, fully from 13.3 units/s.
    const float wantedYaw = target->eulerAngles().y;
    const engine::Vector3 aim = target->position() + engine::Quaternion::Euler(0, wantedYaw, 0) * offset;
    const float wantedHeight = aim.y + height;
    // At 4 units/s this gives 580 * 0.3 = 174 per second.
    rotationDamping = kMaxRotationDamping * engine::Mathf::Clamp01(carSpeed / kFullDampingSpeed);

    engine::Transform& self = gameObject().transform();
    const float yaw = engine::Mathf::LerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float y = engine::Mathf::Lerp(self.position().y, wantedHeight, heightDamping * dt);
    engine::Vector3 at = aim - engine::Quaternion::Euler(0, yaw, 0) * engine::Vector3::forward() * distance;
    // Replacing only the height keeps the horizontal gap at exactly `distance` while the height
    // lags.
    at.y = y;
    self.SetPosition(at);
    self.LookAt(aim);
}
