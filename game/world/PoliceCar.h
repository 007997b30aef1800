#pragma once
// The police car that chases the player. No path, no physics steering: each physics step it slides
// along its own forward axis at its speed and sideways toward a target x.
//
// Contract:
// - Chasing (not ahead of the player by more than `d`): accelerates without limit, scans the lanes
//   every 0.2 s with one ray per lane marker, and slides into the most open lane.
// - Pacing (ahead by more than 10, then by any amount): its speed eases toward
//   0.9972 x player speed - 2, no scans; steers into the player's line once 10 or more ahead,
//   toward the last chosen lane while less than 10 ahead. Drawing level restarts the chase.
// - A lane ray that meets nothing within 1000 units counts as the full 1000 (the most open lane);
//   equal distances go to the lower marker index.
// - Inactive until the race controller activates it; the race controller writes `road`,
//   `roadWays`, `player` and `speed` (GamePlay checks a scene's own police car for its lanes).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"

class LineCarControl;

class PoliceCar : public engine::Behaviour {
public:
    static constexpr int kLanes = 4;
    static constexpr float kScanLength = 1000;           // units of each lane ray
    static constexpr std::uint32_t kDefaultMask = 9220;  // layers 2, 10 and 13

    engine::Transform* road = nullptr;             // carrier of the lane markers (race controller)
    std::vector<engine::Transform*> roadWays;      // one marker per lane, children of `road`; at most 4 used
    std::array<engine::RaycastHit, kLanes> hit{};  // last ray result per lane; `distance` ranks lanes
    engine::GameObject* body = nullptr;            // visible body, leaned by the steering; set on the model
    engine::GameObject* Wheel1 = nullptr;          // wheels spun by the speed; set on the model
    engine::GameObject* Wheel2 = nullptr;
    engine::GameObject* BlueLight = nullptr;  // beacon lights turned continuously; set on the model
    engine::GameObject* RedLight = nullptr;
    float speed = 0;                       // units per second (race controller on activation)
    float angle = 0;                       // degrees of lean at full steering; set on the model
    float angleSpeed = 0;                  // per second: how fast the body turns to its lean
    float gotoRoad = 0;                    // world x of the chosen lane
    float t = 0;                           // seconds since the last lane scan
    engine::Quaternion target;             // the body's target rotation
    LineCarControl* player = nullptr;      // the player's car (race controller)
    float steer = 0;                       // -1..1
    engine::AudioSource* audio = nullptr;  // siren; set on the model
    float d = 10;                          // units ahead of the player before pacing: 10 chasing, 0 pacing
    std::uint32_t lm = kDefaultMask;       // layers the lane rays hit; set on the model

    void Start() override;
    void FixedUpdate() override;

private:
    void SpeedRule(float dt, float playerZ, float playerSpeed);
    void ScanLanes();
    void ChooseLane();
    void Drive(float dt, float playerZ);
    void Slide(float dt, float playerZ);
};
