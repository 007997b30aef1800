#pragma once
// A simple driver for headless races and tests. It plays through the same controls a player has:
// it holds the throttle pedal, presses the boost button while the tank allows, and taps the steer
// arrows to move into the lane with the most free road ahead, braking when every lane near it is
// closing in. It earns near misses by weaving close past traffic and crashes now and then, when a
// lane closes faster than it can leave it.
//
// It drives on the arrow layout, which it switches the driver input to itself whenever the race has
// another one active (the stored layout applied at set-up or a restart): the player's stored choice
// is never written.

#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"

class Autopilot : public engine::Behaviour {
public:
    std::array<float, 4> laneX{};  // world x of the four lanes
    std::uint32_t rayMask = 0;     // bodies the look-ahead sees
    float lookAhead = 160;         // metres of road it judges a lane by
    float decideSeconds = 0.2f;    // how often it re-chooses a lane
    float switchMargin = 20;       // metres another lane must beat the current one by
    float boostFrom = 2;           // fuel units the tank needs before it boosts
    float steerDeadband = 0.25f;   // metres of lane offset it accepts
    float reactSeconds = 1.1f;     // seconds of road ahead below which a lane is closing in

    int targetLane = -1;  // the lane it is heading for; -1 before the first choice

    void Update() override;

private:
    static constexpr float kBehind = 6;  // metres behind the car's centre each lane is judged from

    void ChooseLane();
    void Steer();
    void Boost();
    float FreeRoad(int lane) const;

    float sinceDecision = 0;
    bool throttleHeld = false;
    bool boosting = false;
    bool braking = false;
};
