#pragma once
// A traffic car's rear volume: its brake lights are lit exactly while the player is inside.

#include "engine/core/Behaviour.h"

class CarAI;

class AIBackTrigger : public engine::Behaviour {
public:
    CarAI* carAI = nullptr;  // the driver on the root of this hierarchy, found at creation

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
