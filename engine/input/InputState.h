#pragma once
// The device state of one frame, written by an input back end in the input phase and read by
// behaviours through Input. Edges ("down", "up", focus gained or lost) hold for the one frame in
// which the back end saw them; BeginFrame clears them.
//
// A key that goes down and up within one frame reads down and up that frame and not held. A key
// repeat is not a new press. Losing the window focus releases every held key, since the key-up
// will go to another window.

#include <array>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace engine {

struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown{};  // went down this frame
    std::array<bool, static_cast<size_t>(Key::Count)> keyUp{};    // went up this frame
    std::vector<Gamepad> gamepads;                                // connected, in connection order
    bool hasAccelerometer = false;                                // the device has one and it is open
    Vector3 acceleration;                                         // g; (0, 0, 0) without a sensor
    bool focused = true;                                          // the window has the keyboard focus
    bool focusGained = false;                                     // this frame
    bool focusLost = false;                                       // this frame
    bool quitRequested = false;                                   // the window was closed; stays set

    // Back ends, once per frame before the events.
    void BeginFrame();

    // Back ends, per event.
    void SetKey(Key key, bool isDown);
    void SetFocus(bool hasFocus);
    Gamepad& AddGamepad(int id);  // the existing entry when `id` is connected already
    void RemoveGamepad(int id);
    Gamepad* FindGamepad(int id);
    static void SetButton(Gamepad& pad, GamepadButton button, bool isDown);
};

}  // namespace engine
