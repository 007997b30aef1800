#pragma once
// One connected game controller as the game reads it: buttons held and their edges this frame, and
// the axes after the dead zone.
//
// Axes: sticks in -1..1 (x positive right, y positive down, as the device reports it), triggers in
// 0..1. Readings inside `kDeadZone` of rest are 0 and the rest of the travel is stretched so that
// full deflection still reads 1.

#include <array>
#include <string>

namespace engine {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count  // number of buttons, not a button
};

enum class GamepadAxis {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count  // number of axes, not an axis
};

struct Gamepad {
    static constexpr float kDeadZone = 0.15f;  // fraction of full travel read as rest

    int id = 0;        // the back end's device id, stable while connected
    std::string name;  // the device's own name, for logs and menus
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> held{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> down{};  // went down this frame
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> up{};    // went up this frame
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};   // after the dead zone

    // Reading.
    bool GetButton(GamepadButton b) const { return held[static_cast<size_t>(b)]; }
    bool GetButtonDown(GamepadButton b) const { return down[static_cast<size_t>(b)]; }
    bool GetButtonUp(GamepadButton b) const { return up[static_cast<size_t>(b)]; }
    float GetAxis(GamepadAxis a) const { return axes[static_cast<size_t>(a)]; }

    // Back ends: a raw reading in -1..1 (sticks) or 0..1 (triggers) with the dead zone applied.
    static float ApplyDeadZone(float raw);
};

}  // namespace engine
