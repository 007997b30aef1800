#pragma once
// Makes its widget bob: each frame the widget sits 20 canvas units times the curve's value above
// where it was at creation. The timer never resets; repetition comes from the curve's wrap mode.
// Writes the debug line "跳动 (the coins bounce)" every frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/world/AnimationCurve.h"

class CoinsJump : public engine::Behaviour {
public:
    AnimationCurve ac;                      // bob curve; set in the scene
    engine::RectTransform* rect = nullptr;  // its own widget rectangle, found at creation
    engine::Vector3 pos;                    // the widget's position at creation, canvas units
    float timer = 0;                        // seconds since creation

    void Awake() override;
    void Update() override;
};
