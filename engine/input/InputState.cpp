/*
 * Turns device events into held levels and one-frame edges: a setter records an edge only when the
 * level changes, and BeginFrame wipes the edges but keeps the levels.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    keyDown.fill(false);
    keyUp.fill(false);
    for (Gamepad& pad : gamepads) {
        pad.down.fill(false);
        pad.up.fill(false);
    }
    focusGained = false;
    focusLost = false;
}

void InputState::SetKey(Key key, bool isDown) {
    const auto i = static_cast<size_t>(key);
    if (isDown == keyHeld[i]) return;  // a repeat, or a release of a key never seen down
    keyHeld[i] = isDown;
    (isDown ? keyDown : keyUp)[i] = true;
}

void InputState::SetFocus(bool hasFocus) {
    if (hasFocus == focused) return;
    focused = hasFocus;
    (hasFocus ? focusGained : focusLost) = true;
    // Goes through SetKey so each released key also gets its keyUp edge; controller buttons keep
    // their state.
    if (!hasFocus)
        for (size_t i = 0; i < keyHeld.size(); ++i)
            if (keyHeld[i]) SetKey(static_cast<Key>(i), false);
}

// The reference points into the vector, so a later add or remove can invalidate it; look the
// controller up again by id instead of storing it.
Gamepad& InputState::AddGamepad(int id) {
    if (Gamepad* pad = FindGamepad(id)) return *pad;
    Gamepad& pad = gamepads.emplace_back();
    pad.id = id;
    return pad;
}

void InputState::RemoveGamepad(int id) {
    std::erase_if(gamepads, [id](const Gamepad& pad) { return pad.id == id; });
}

Gamepad* InputState::FindGamepad(int id) {
    auto it =
        std::find_if(gamepads.begin(), gamepads.end(), [id](const Gamepad& pad) { return pad.id == id; });
    return it == gamepads.end() ? nullptr : &*it;
}

void InputState::SetButton(Gamepad& pad, GamepadButton button, bool isDown) {
    const auto i = static_cast<size_t>(button);
    if (isDown == pad.held[i]) return;
    pad.held[i] = isDown;
    (isDown ? pad.down : pad.up)[i] = true;
}

}  // namespace engine
