#pragma once
// The pop-up that shows one short message at a time with a grow, hold and shrink animation. The
// newest message replaces the current one and grows from whatever size the window has now.
// All timings are game time, so the window freezes while the time scale is 0.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class MessageWindow : public engine::Behaviour {
public:
    static MessageWindow* Instance;

    engine::Text* txt = nullptr;  // set in the scene; required (checked in Awake)
    float timeA = 0.3f;           // seconds of the grow phase
    float wait = 0.6f;            // seconds held at full size
    float timerV = 0.3f;          // seconds of the shrink phase

    // Becomes the Instance and hides at scale 0. The main menu calls it when it is created.
    void Init();
    void ShowMessage(const std::string& mes);
    engine::Routine Show();

    void Awake() override;
    void OnDestroy() override;
};
