#pragma once
// A trigger volume on the road: the player's car entering it moves the oldest segment ahead.

#include "engine/core/Behaviour.h"

class TriggerNextRoad : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
