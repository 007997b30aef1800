#pragma once
// A traffic car's driver. It does not steer: each physics step it slides forward at its speed and,
// as a lane changer, now and then slides sideways toward a randomly chosen lane. Two short rays
// along the road (every 0.2 s) and the trigger volumes on its body make its speed drift.
//
// Contract:
// - BeforeGetObject sets speed, timer, restimer and type afresh at every placement; `change`,
//   `temp`, the ray flags and `t` carry over, so a car hidden mid-change finishes that change
//   toward the old lane after its next placement. Players know traffic that way: it is kept.
// - `speed` is not bounded: a car blocked for long slows to zero and below.
// - In the two-way mode cars in lanes One and Two face the player and never cross the road's middle.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/world/AI.h"
#include "game/world/AIType.h"
#include "game/world/Way.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

class CarAI : public AI {
public:
    static constexpr std::uint32_t kDefaultMask = 9220;  // layers 2, 10 and 13
    static constexpr float kRayLength = 10;              // units of each ray along the road
    static constexpr float kRayInterval = 0.2f;          // seconds between ray tests

    AIType type = AIType::Vertical;          // driving style, drawn at every placement
    Way way = Way::One;                      // current lane (spawner and lane changes)
    std::vector<float> roadWay;              // world x of each lane, from RoadSetting at creation
    float speed = 0;                         // units per second along its own forward axis; unbounded
    float timer = 0;                         // seconds since the last lane change ended or placement
    float restimer = 0;                      // timer value at which the next change starts; 10000 during one
    bool change = false;                     // a lane change is under way
    engine::Rigidbody* rig = nullptr;        // its own rigid body, found at creation
    engine::GameObject* lightRed = nullptr;  // brake lights; set on the model
    engine::GameObject* lightYellow = nullptr;  // yellow light; set on the model
    float temp = 0;                             // world x of the lane the change under way aims at
    bool addSpeed = false;                      // the last -z ray hit something: followed
    bool minSpeed = false;                      // the last +z ray hit something: blocked
    float t = 0;                                // seconds since the last ray test
    std::uint32_t lm = kDefaultMask;            // layers the rays hit; set on the model

    // Placement: new speed, lane-change wait and style, then the facing rule.
    void BeforeGetObject();

    // Lights.
    void RedLight(bool b);
    void YellowLight();
    engine::Routine Yellow();

    // Driving steps.
    void MoveVertical();
    void MoveChanage();
    void RandomWay();
    void RayHit();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ApplyFacing();
    float LaneX(Way lane) const;
};
