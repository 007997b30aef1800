/*
 * Toggles full screen and the FPS display once per key press, polling recorded input; Alt may be
 * held beforehand, but Return must be newly pressed.
 */
#include "engine/render/WindowShortcuts.h"

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

void WindowShortcuts::OnInput() {
    if (Input::GetKeyDown(Key::F11) || (Input::GetKey(Key::Alt) && Input::GetKeyDown(Key::Return)))
        target.ToggleFullscreen();
    if (Input::GetKeyDown(Key::F3)) renderer.fpsCounter().enabled = !renderer.fpsCounter().enabled;
}

}  // namespace engine
