#pragma once
// Keyboard and game-controller driving for the race, on desktops. A behaviour of the race scene that
// reads engine::Input every frame and acts only through the operations the race HUD uses, so a key
// does exactly what the matching on-screen button does:
//
//   steer      Left/Right, A/D, d-pad, left stick   InputSystem left / right while held; in the
//                                                   wheel layout they turn the on-screen wheel
//   tilt       the accelerometer, else left stick x or the steer keys, as InputSystem's tilt source
//   throttle   Up, W, right trigger, A button       InputSystem::Accel while held
//   brake      Down, S, left trigger, B button      InputSystem::Brake while held
//   boost      Space, X button                      GameView::UseFull while held
//   horn       H, Y button                          GameView::OnBtnHornClick
//   camera     C, right shoulder                    GameView::OnBtnCameraClick
//   pause      Escape, Start                        pause while racing, resume on the pause screen
//                                                   (Escape there is PanelNavigator's back)
//   focus lost                                      pause while racing
//
// Contract:
// - Keys and HUD fingers hold controls side by side. A key release releases a control only when no
//   HUD button for it is pressed, and a control held by a key is pressed again when a finger lifted
//   from its HUD button released it. The press takes effect from the next frame's physics steps.
// - The tilt source is installed at Awake and the previous one is put back at OnDestroy.
// - "Racing" means the HUD is showing and time runs; the pause screen resumes only when it shows.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

class DesktopControls : public engine::Behaviour {
public:
    static constexpr float kTiltAtFullG = 0.1f;   // g of sideways tilt made by a full stick or key
    static constexpr float kTriggerHeld = 0.5f;   // trigger travel, 0..1, that counts as a press
    static constexpr float kStickAsArrow = 0.5f;  // stick travel, 0..1, that counts as an arrow held
    static constexpr float kWheelKeyDegreesPerSecond = 600;  // how fast a held steer key turns the wheel

    // Which controls the keyboard or a controller holds now.
    struct Holds {
        bool left = false;
        bool right = false;
        bool throttle = false;
        bool brake = false;
        bool boost = false;
    };
    const Holds& holds() const { return held; }

    // The tilt the keys and sticks make, in g, x positive to the right; the real reading when the
    // device has an accelerometer.
    static engine::Vector3 Tilt();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Holds Wanted();
    void SyncHolds(const Holds& want);
    void TurnWheel(const Holds& want);
    void Clicks();

    Holds held;
    bool keysHoldWheel = false;  // the keys or a stick are turning the on-screen wheel
    std::function<engine::Vector3()> previousSource;
};
