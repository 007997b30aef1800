#pragma once
// One lane spawner of the spawner row: drops a pooled traffic car into its lane at random intervals
// while the race's traffic cap allows and its own spawn volume holds no traffic car.
//
// Contract:
// - An attempt happens on the first step the wait (`restime`) has passed with the volume free;
//   placed or not (cap reached, pool empty), it restarts the wait at 2 to 3 s.
// - While the volume is occupied the timer keeps growing; the moment its last car leaves, the wait
//   restarts at 1 to 2 s. A car hidden inside the volume leaves it too (the engine sends its exit).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/world/Way.h"

class SpawnCar : public engine::Behaviour {
public:
    float timer = 0;                          // seconds since the last attempt
    float restime = 2;                        // seconds to wait before the next attempt; 2..3 from creation
    bool can = true;                          // the spawn volume holds no traffic car
    Way way = Way::One;                       // lane served; copied into each car placed; set in the scene
    std::vector<engine::GameObject*> aiList;  // traffic cars inside the spawn volume

    // One attempt; the step's time counts toward the wait.
    void Spawn();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
