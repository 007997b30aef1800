#pragma once
// The input back end of the windowed game, and the game's one SDL event pump: OnInput drains every
// waiting SDL event and turns it into input state, pointer input and window facts.
//
//   SDL_QUIT                         -> Input::quitRequested()
//   window size changed              -> Screen::SetSize (pixels)
//   window focus gained / lost       -> Input::focusGained() / focusLost()
//   keys                             -> Input::GetKey*, keys the game does not read are ignored
//   controller added / removed       -> the controller is opened / closed (hot-plug)
//   controller buttons and axes      -> Input::gamepads()
//   accelerometer updates            -> Input::acceleration(), in g
//   fingers                          -> Engine::input.PushPointer, ids 0 and up, window pixels
//   mouse buttons and motion         -> Engine::input.PushPointer, id -1
//
// One press reaches the widgets once: finger events that SDL makes from the mouse (touch id
// SDL_MOUSE_TOUCHID, with SDL_HINT_MOUSE_TOUCH_EVENTS) and mouse events that SDL makes from a finger
// (mouse id SDL_TOUCH_MOUSEID) are dropped; the real event of each kind is kept.
//
// The constructor starts SDL's event, game controller and sensor subsystems (reference-counted, so
// the window may start video before or after); if SDL cannot start, one log line under "input" and
// the back end reads at rest like the null one. Main thread only.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"

union SDL_Event;

namespace engine {

class SdlInputBackend : public InputBackend {
public:
    SdlInputBackend();
    ~SdlInputBackend() override;

    void OnInput() override;
    // One event, as OnInput would handle it (tools, and tests of single events).
    void Handle(const SDL_Event& event);

    bool started() const { return sdlStarted; }

private:
    struct OpenController {
        int id = 0;                  // SDL joystick instance id
        void* controller = nullptr;  // SDL_GameController*
    };

    void OpenAccelerometers();
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(int instanceId);
    void HandleWindow(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    int PointerFor(std::int64_t touchId, std::int64_t fingerId, bool allocate);

    bool sdlStarted = false;
    std::vector<OpenController> controllers;
    std::vector<void*> sensors;  // SDL_Sensor*, the open accelerometers
    // SDL finger ids are large and device-specific; the widgets get small ids from 0 instead.
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers;
};

}  // namespace engine
