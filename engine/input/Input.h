#pragma once
// What the player is doing with the keyboard, game controllers, the accelerometer and the window
// focus, for behaviours to read in Update. Pointer input (fingers, mouse) goes to the widget layer
// through Engine::input instead.
//
// Contract: the state belongs to the newest live input back end (an InputBackend system of the
// engine) and goes with it when the engine is torn down. Without a back end everything reads at
// rest: no key held, no controller, no accelerometer, focused. Main thread only.

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"

namespace engine {

class Input {
public:
    // Keyboard.
    static bool GetKey(Key key);      // held now
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame

    // Game controllers, connected ones only, in connection order.
    static const std::vector<Gamepad>& gamepads();

    // Accelerometer.
    static bool hasAccelerometer();
    static Vector3 acceleration();  // g, device axes; (0, 0, 0) without a sensor

    // Window.
    static bool focused();
    static bool focusGained();  // this frame
    static bool focusLost();    // this frame
    static bool quitRequested();

    // The whole state (tools and tests).
    static const InputState& state();
};

}  // namespace engine
