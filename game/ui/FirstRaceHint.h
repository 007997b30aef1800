#pragma once
// A short hint of the controls and of the near-miss speed, shown at the start of a player's first
// race and never again: the saved data remembers it under STR_RACEHINT (a boolean of ours). A
// behaviour of the race HUD; the hint hides itself after kShowSeconds of game time, and meanwhile
// shows only while the race's controls do and its clock runs, so a page over the race (pause,
// crash, results) takes it away and resuming brings it back.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class FirstRaceHint : public engine::Behaviour {
public:
    static constexpr const char* STR_RACEHINT = "STR_RACEHINT";
    static constexpr float kShowSeconds = 7;  // game seconds from the race's first frame

    engine::GameObject* hint = nullptr;   // the hint's root, hidden unless shown; set in the scene
    engine::Text* txtControls = nullptr;  // how to steer and drive; set in the scene

    // The first line of the hint for a control type (0 tilt, 1 buttons, 2 wheel).
    static std::string ControlsText(int controlType);

    void Start() override;
    void Update() override;

private:
    engine::Routine HideLater();

    bool showing = false;  // within its seconds of the first race
};
