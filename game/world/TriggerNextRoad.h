#pragma once
// A trigger volume on a road segment: the player's car entering it moves the oldest segment of the
// loop ahead (RoadSetting::SetNextRoad).
//
// Contract: a trigger advances the loop once per pass. Once it has moved a segment it is spent,
// however often the car is pushed back and forth across it, until the loop has come round and moved
// the segment the trigger sits on, which re-arms it. (Moving a segment for every entry walked the
// whole road away from a car held against the wall behind slower traffic.) A trigger that sits on
// no segment of the loop fires once.

#include "engine/core/Behaviour.h"

class TriggerNextRoad : public engine::Behaviour {
public:
    bool spent = false;  // has moved a segment since its own segment last moved

    // The loop has moved this trigger's segment ahead: the next pass counts again.
    void Rearm() { spent = false; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
