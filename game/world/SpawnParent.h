#pragma once
// The row of lane spawners that the race controller carries 100 units ahead of the player.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class SpawnCar;

class SpawnParent : public engine::Behaviour {
public:
    engine::GameObject* play = nullptr;  // the player's car (race controller)
    std::vector<::SpawnCar*> spawnCars;  // every SpawnCar below this object, in hierarchy order

    // One spawn attempt on every spawner, in order. Called each physics step while the run is on.
    void SpawnCar();

    void Awake() override;
};
