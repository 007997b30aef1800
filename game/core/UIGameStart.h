#pragma once
// The race's three-second countdown: shows g1, g2, g3 one second of game time each, then marks
// the run as under way (GameMgr::start) and hides its own object. It thaws time when it starts, so
// a race entered from a frozen pause or results screen counts down.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class UIGameStart : public engine::Behaviour {
public:
    static constexpr float kStepSeconds = 1;  // game time each countdown object is shown

    engine::GameObject* g1 = nullptr;  // wired in the scene (all three required), shown in this order
    engine::GameObject* g2 = nullptr;
    engine::GameObject* g3 = nullptr;

    void Awake() override;
    void Start() override;
    engine::Routine Countdown();

private:
    void ShowOnly(engine::GameObject* shown);
};
