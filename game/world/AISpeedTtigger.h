#pragma once
// A traffic car's speed-up volume: the car speeds up at 4 units per second per second for every
// traffic car inside it.

#include "engine/core/Behaviour.h"

class CarAI;

class AISpeedTtigger : public engine::Behaviour {
public:
    CarAI* carAI = nullptr;  // the driver on the direct parent, found at creation

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
};
