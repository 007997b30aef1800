#pragma once
// The window's own events, pumped in the engine's input phase: quit, resize, focus, and the window
// shortcuts (F11 or Alt+Enter full screen, F3 the FPS display). A stand-in for the SDL input back
// end: until that lands it also turns the mouse into pointer 0 on engine.input. When the back end
// arrives it takes over the pumping and this system goes; two pumps would steal each other's
// events.

#include "engine/core/EngineSystem.h"

namespace engine {

class Window;

class WindowEvents : public EngineSystem {
public:
    explicit WindowEvents(Window& window) : target(window) {}

    bool quitRequested = false;  // the player closed the window (or the OS asked to quit)
    bool focused = true;         // the window has keyboard focus

    void OnInput() override;

private:
    Window& target;
    bool mouseDown = false;
};

}  // namespace engine
