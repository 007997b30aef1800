/*
 * Each late frame first places the camera on the target if f is set, then runs the glide if move
 * is set; Move and the end of the glide swap these two flags.
 */
#include "game/vehicle/CamFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

CamFollow* CamFollow::instance = nullptr;
static engine::StaticReset resetCamFollow([] { CamFollow::instance = nullptr; });

void CamFollow::Awake() {
    instance = this;
}

void CamFollow::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CamFollow::Move() {
    f = false;
    move = true;
}

void CamFollow::LateUpdate() {
    engine::Transform& self = gameObject().transform();
    if (target && f) self.SetPosition(target->position());
    if (!move) return;
    const float dt = engine::Time::deltaTime();
    time += dt;
    if (target) {
        // Capped at 1, so a frame of 0.1 s or longer lands on the target.
        const float t = engine::Mathf::Clamp01(dt * kGlideRate);
        self.SetPosition(engine::Vector3::Lerp(self.position(), target->position(), t));
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), target->rotation(), t));
    }
    // With frames of 0.05 s, time reads 0.05, 0.10, 0.15, so the third frame ends the glide.
    if (time > kGlideSeconds) {
        move = false;
        f = true;
        time = 0;
    }
}
