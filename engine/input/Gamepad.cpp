/*
 * Clamps a raw axis reading, zeroes the rest band and rescales what remains: 0.575 gives 0.5, -1
 * stays -1.
 */
#include "engine/input/Gamepad.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float Gamepad::ApplyDeadZone(float raw) {
    const float v = Mathf::Clamp(raw, -1.0f, 1.0f);
    const float magnitude = std::fabs(v);
    if (magnitude <= kDeadZone) return 0;
    return std::copysign((magnitude - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace engine
