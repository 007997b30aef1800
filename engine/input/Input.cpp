/*
 * Forwards each query to one state lookup made afresh per call, so a back end created or destroyed
 * between two calls changes the answer at once.
 */
#include "engine/input/Input.h"

#include "engine/input/InputBackend.h"

namespace engine {

const InputState& Input::state() {
    // Static, so the returned reference outlives the call.
    static const InputState rest;
    const InputBackend* backend = InputBackend::Live();
    return backend ? backend->state() : rest;
}

// Key::Count must not be passed: it indexes one past the end.
bool Input::GetKey(Key key) {
    return state().keyHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(Key key) {
    return state().keyDown[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(Key key) {
    return state().keyUp[static_cast<size_t>(key)];
}
const std::vector<Gamepad>& Input::gamepads() {
    return state().gamepads;
}
bool Input::hasAccelerometer() {
    return state().hasAccelerometer;
}
Vector3 Input::acceleration() {
    return state().acceleration;
}
bool Input::focused() {
    return state().focused;
}
bool Input::focusGained() {
    return state().focusGained;
}
bool Input::focusLost() {
    return state().focusLost;
}
bool Input::quitRequested() {
    return state().quitRequested;
}

}  // namespace engine
