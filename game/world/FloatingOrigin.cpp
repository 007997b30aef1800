/*
 * Checks the player's car each fixed step and moves the scene back when it is too far along z,
 * keeping a running total of the shifts.
 */
#include "game/world/FloatingOrigin.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/ShiftOrigin.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"

float FloatingOrigin::ShiftFor(float carZ, float stepMeters) {
    // Step 100, car at 2100: 100 doubles to 1600 and stops, since 3200 exceeds 2100; the car lands
    // at 500.
    float shift = stepMeters;
    while (shift * 2 <= carZ) shift *= 2;
    return shift;
}

void FloatingOrigin::Awake() {
    // A zero step would keep the doubling loop in ShiftFor from ever ending.
    CD_ASSERT(stepMeters > 0 && shiftAfterMeters > stepMeters,
              "FloatingOrigin needs a segment length below its shift distance (stepMeters " +
                  std::to_string(stepMeters) + ", shiftAfterMeters " + std::to_string(shiftAfterMeters) +
                  "): set them where the race scene is built");
}

void FloatingOrigin::FixedUpdate() {
    LineCarControl* car = GameMgr::Instance ? GameMgr::Instance->lineCarControl.get() : nullptr;
    if (!car) return;
    // z is read again after each shift because the shift moves the car too.
    for (float z = car->transform().position().z; z > shiftAfterMeters; z = car->transform().position().z) {
        const float shift = ShiftFor(z, stepMeters);
        engine::ShiftOrigin({0, 0, -shift});
        shiftedMeters += shift;
        ++shifts;
    }
}
