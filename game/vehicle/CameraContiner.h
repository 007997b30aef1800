#pragma once
// A stand-alone camera that keeps a fixed distance behind a car along the road. It follows the
// car's lane (x) and progress (z) but never its height, so bumps and crashes do not shake the view.
// Without a car it drifts forward along its own axis, which keeps a menu backdrop moving. The car is
// held weakly: a car that is gone counts as no car.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CameraContiner : public engine::Behaviour {
public:
    static constexpr float kDriftSpeed = 10;  // units/s along the camera's own forward axis, with no car

    static CameraContiner* Instance;  // the latest created; cleared when it goes

    engine::Weak<engine::Transform> car;  // the followed car; set in the scene, optional
    float distance = 0;                   // units behind the car along world z; set in the scene

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
