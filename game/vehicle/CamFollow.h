#pragma once
// A stand-alone camera that sits on a target, or glides to it after `Move()`.
//
// Contract: while sticking (`f`) the camera is placed on the target every frame. The target is held
// weakly: once its object is gone the camera stays where it is. `Move()` starts a
// glide of `kGlideSeconds`: position and rotation close in on the target by dt × `kGlideRate` per
// frame, then the camera sticks again. A second `Move()` during a glide does not restart the clock,
// so the glide still ends `kGlideSeconds` after the first call.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CamFollow : public engine::Behaviour {
public:
    static constexpr float kGlideSeconds = 0.12f;  // glide length; it ends once `time` exceeds it
    static constexpr float kGlideRate = 10;        // per second: the glide's interpolation rate

    static CamFollow* instance;  // the latest created; cleared when it goes

    engine::Weak<engine::Transform> target;  // the mount to sit on; set in the scene
    bool f = true;                           // stick to the target every frame
    bool move = false;                       // gliding toward the target
    float time = 0;                          // seconds spent gliding, 0..kGlideSeconds + one frame

    // Starts a glide to the target.
    void Move();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
