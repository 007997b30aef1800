#pragma once
// The time-pickup spawner of the Timer mode: every 5 s it puts its one pickup in a random lane at
// its own y and z (the object travels ahead of the player). At most one pickup exists at a time:
// while the copy is still active the timer keeps growing, so the pickup comes back on the first
// frame after it is gone once 5 s have passed. Starts disabled in the scene and enables itself at
// creation only in the Timer mode.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

class SpawnTime : public engine::Behaviour {
public:
    float timer = 0;                            // seconds since the pickup was last placed
    float restartime = 5;                       // seconds between placements
    std::shared_ptr<engine::Template> addTime;  // the pickup (collider tagged "AddTime"); set in the scene
    engine::GameObject* go = nullptr;           // the one copy made from `addTime`
    std::vector<float> roadWay;                 // lane table, copied from RoadSetting before the first frame
    engine::Vector3 pos;                        // working position of the pickup

    void Awake() override;
    void Start() override;
    void Update() override;
};
