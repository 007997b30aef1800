#pragma once
// The "GO!" that ends the race's countdown: shown for kShowSeconds of game time from the moment the
// run gets under way (GameMgr::start), once per race. A behaviour on an always-active HUD object.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class CountdownGo : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 0.8f;

    engine::GameObject* go = nullptr;  // the "GO!" text, hidden until the start; set in the scene

    void Start() override;

private:
    engine::Routine Show();
};
