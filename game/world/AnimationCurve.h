#pragma once
// A curve of value over time through keyframes, with Hermite segments shaped by each key's tangents,
// and what it does outside its keys (hold the end values, repeat, or go back and forth). Bob and
// pulse animations of widgets read it.
//
// An empty curve reads 0 everywhere; a single key reads its value everywhere.

#include <utility>
#include <vector>

class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };

    struct Keyframe {
        float time = 0;  // seconds
        float value = 0;
        float inTangent = 0;   // slope arriving at the key, value per second
        float outTangent = 0;  // slope leaving the key, value per second
    };

    std::vector<Keyframe> keys;  // in increasing time order
    WrapMode wrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keyframes, WrapMode wrap)
        : keys(std::move(keyframes)), wrapMode(wrap) {}

    float Evaluate(float time) const;

private:
    float WrapTime(float time) const;
};
