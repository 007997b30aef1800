#pragma once
// The window's own keys, read from the input state after the input back end pumped the frame's
// events: F11 or Alt+Enter toggles full screen, F3 the frames-per-second display. The back end is
// the one event pump; this only reads what it recorded.

#include "engine/core/EngineSystem.h"

namespace engine {

class RenderSystem;
class Window;

class WindowShortcuts : public EngineSystem {
public:
    WindowShortcuts(Window& window, RenderSystem& render) : target(window), renderer(render) {}

    void OnInput() override;

private:
    Window& target;
    RenderSystem& renderer;
};

}  // namespace engine
