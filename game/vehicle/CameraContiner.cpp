/*
 * Places the camera in LateUpdate, after the frame's Update calls, and publishes the latest
 * instance through a static pointer.
 */
#include "game/vehicle/CameraContiner.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

CameraContiner* CameraContiner::Instance = nullptr;
static engine::StaticReset resetCameraContiner([] { CameraContiner::Instance = nullptr; });

void CameraContiner::Awake() {
    Instance = this;
}

void CameraContiner::OnDestroy() {
    // A newer camera may already hold the pointer, so it is left alone then.
    if (Instance == this) Instance = nullptr;
}

void CameraContiner::LateUpdate() {
    engine::Transform& self = gameObject().transform();
    if (car) {
        const engine::Vector3 carAt = car->position();
        // With the car at z 100 and a distance of 8, z becomes 92.
        self.SetPosition({carAt.x, self.position().y, carAt.z - distance});
        return;
    }
    self.Translate({0, 0, kDriftSpeed * engine::Time::deltaTime()});
}
