#pragma once
// A chase camera that trails the object tagged "Player" at a fixed distance and height. It turns
// with the car more stiffly the faster the car goes (not at all at rest, so a car turning on the
// spot swings out of a still camera) and widens its field of view with speed.
//
// Contract: before the first frame it takes the camera on its own object; at the end of that
// frame it looks for the "Player" object, its rigid body and its "Body/FollowPos" point. Until all
// of those are found it does nothing; if none is found then, it stays idle for the scene. The car is
// held weakly: once it is gone the camera stays idle where it is.

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

class CamFollowRyx : public engine::Behaviour {
public:
    static constexpr float kMilesPerHourPerUnit = 2.2369363f;  // 1 unit/s (a metre a second) in mph
    static constexpr float kMaxRotationDamping = 580;          // per second: heading follow at speed
    static constexpr float kFullDampingSpeed = 40.0f / 3.0f;   // units/s where the heading follow peaks

    engine::Camera* currentCamera = nullptr;       // the camera on this object, found before the first frame
    engine::Weak<engine::Transform> target;        // the followed point, "Body/FollowPos" of the car
    engine::Weak<engine::Rigidbody> carRigidBody;  // supplies the followed car's velocity
    float distance = 10;                           // units behind the aim point
    float height = 5;                              // units above the aim point
    float heightDamping = 2;                       // per second: rate of the height follow
    float rotationDamping = 3;                     // per second: heading follow, recomputed every frame
    engine::Vector3 offset;                        // aim point offset from the target, in its heading frame
    float minFov = 60;                             // degrees: field of view at rest
    float maxFov = 74;                             // degrees: field of view from 70 mph up
    float speedDamp = 30;                          // per second: rate of the field-of-view change
    float speed = 0;                               // the followed car's speed, mph

    void Start() override;
    void Update() override;

private:
    engine::Routine FindPlayer();
    void FollowFieldOfView(float dt);
};
