#pragma once
// The time pickup of the Timer mode. While any collider is inside it (no tag test: a traffic car
// driving through counts like the player) the race clock runs upward and the HUD's time background
// is green. Not consumed: it deactivates itself once 50 units behind the player's car.

#include "engine/core/Behaviour.h"

class AddTime : public engine::Behaviour {
public:
    static constexpr float kBehindUnits = 50;  // units behind the player at which the pickup goes

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
