#pragma once
// The garage scene's decorative behaviours: the turning display stand, the scrolling backdrop and a
// widget pinned in place for its first half second.

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

// Turns its object about its own vertical axis.
class CarContainerRotate : public engine::Behaviour {
public:
    float speed = 0;  // degrees per second, set in the scene
    void Update() override;
};

// Scrolls the picture of the Image on its object sideways with game time since launch.
class Parallax : public engine::Behaviour {
public:
    float speed = 0.5f;            // texture widths per second
    float start = 0;               // offset at launch
    engine::Vector2 offset{0, 0};  // the texture offset last applied
    void Awake() override;
    void Update() override;

private:
    engine::Image* image = nullptr;
};

// Holds its widget at the local position it had before the first frame for half a second of game
// time. The design compares with the fixed 0.5 s, not Duration, and never reads the curve; kept.
// A widget's position is its RectTransform's anchored position (widgets ignore localPosition), so
// on a widget CurrPos holds that (z 0); on any other object it holds the local position.
class TweenRight2Left : public engine::Behaviour {
public:
    static constexpr float kHoldSeconds = 0.5f;

    float Duration = 0.5f;  // seconds; not read (see above)
    float tmpTime = 0;      // game seconds since the first frame
    bool IsComplete = false;
    engine::Transform* CurrTrans = nullptr;
    engine::RectTransform* CurrRect = nullptr;  // the widget's layout, or null on a plain object
    engine::Vector3 CurrPos;
    void Start() override;
    void Update() override;
};
