#pragma once
// A traffic car's front volume: the car brakes at 4 units per second per second for every traffic
// car or player inside it.

#include "engine/core/Behaviour.h"

class CarAI;

class AIFrontTrigger : public engine::Behaviour {
public:
    CarAI* carAI = nullptr;  // the driver on the root of this hierarchy, found at creation

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
};
