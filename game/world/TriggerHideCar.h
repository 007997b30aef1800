#pragma once
// A volume behind the player where passed traffic ends up: traffic cars entering it go back to the
// pool, time pickups entering it are deactivated.

#include "engine/core/Behaviour.h"

class TriggerHideCar : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
