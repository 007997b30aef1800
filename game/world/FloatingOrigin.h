#pragma once
// Keeps the race near the world origin. A float holds a position to a quarter of a millimetre at
// 2 km but only to a sixteenth of a metre at 1,000 km, where traffic stepping 0.2 m a step moves in
// lock-step and pooled cars run off for good; so when the player's car passes `shiftAfterMeters`
// along z, the whole race scene is moved back (engine::ShiftOrigin), deterministically, and a race
// at 1,000 km plays like one at 1 km.
//
// Contract:
// - Each shift moves the scene back by `stepMeters` times a power of two, the largest such that is
//   no farther than the car has come: a whole number of road segments, so the road lies on the grid
//   it started on, and a value float holds with the segment length's own few significant bits, so
//   every z past half the shift (the car, and the road and traffic around it) moves without
//   rounding. A car that is still past `shiftAfterMeters` afterwards (only when placed far out at
//   once) is shifted again at once.
// - It runs first among the race scene's behaviours in each fixed step (the scene creates it first),
//   so a step never sees the world half moved. Everything that reads an absolute z reads it afresh
//   from a transform each step, or is a child of one (the distance count is measured from the
//   GamePlay object, which moves with the rest).
// - Only z is shifted: the road runs along z, and x and y stay within the road's width and height.

#include "engine/core/Behaviour.h"

class FloatingOrigin : public engine::Behaviour {
public:
    float shiftAfterMeters = 2048;  // car z beyond which the world moves back; more than stepMeters
    float stepMeters = 0;           // road segment length: every shift is a multiple; set in the scene
    double shiftedMeters = 0;       // how far the world has moved back in all (tools, tests)
    int shifts = 0;                 // shifts so far

    // How far a shift moves the world back for a car at `carZ` (> 0): the largest
    // `stepMeters` x 2^k not above `carZ`.
    static float ShiftFor(float carZ, float stepMeters);

    void Awake() override;
    void FixedUpdate() override;
};
