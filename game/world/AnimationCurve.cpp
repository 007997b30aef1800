/*
 * Evaluates a keyframe curve in two stages: the time is first folded into the range of the keys,
 * then the segment around it is interpolated.
 */
#include "game/world/AnimationCurve.h"

#include <cmath>

// Needs at least one key; Evaluate returns early for none.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys.front().time;
    const float span = keys.back().time - start;
    if (span <= 0) return start;
    float local = time - start;
    switch (wrapMode) {
        case WrapMode::Loop:
            local = std::fmod(local, span);
            // fmod keeps the sign of its first argument: with span 2, a local time of -0.5 stays
            // -0.5 and becomes 1.5 here.
            if (local < 0) local += span;
            return start + local;
        case WrapMode::PingPong: {
            float cycle = std::fmod(local, 2 * span);
            if (cycle < 0) cycle += 2 * span;
            // The second half runs backwards: with span 2, cycle 3 reads 1 past the start.
            return start + (cycle <= span ? cycle : 2 * span - cycle);
        }
        case WrapMode::Clamp:
            break;
    }
    if (time < start) return start;
    if (time > keys.back().time) return keys.back().time;
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys.front().value;
    const float at = WrapTime(time);
    size_t i = 1;
    while (i + 1 < keys.size() && keys[i].time < at) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    // Two keys at the same time would divide by zero below; the later one's value wins.
    if (dt <= 0) return b.value;
    // Cubic Hermite between the two keys, tangents scaled to the segment's length.
    const float s = (at - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}
