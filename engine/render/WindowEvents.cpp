/*
 * Drains SDL's event queue once per input phase and turns events into state and calls. Size
 * changes and shortcuts go to the window or the FPS counter, quit and focus land in public flags,
 * and the left mouse button becomes pointer 0 on the engine's input, with `mouseDown` kept between
 * calls to tie presses, moves and releases together.
 */
#include "engine/render/WindowEvents.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

void WindowEvents::OnInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                target.Resized();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                focused = false;
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, or holding F11 or F3 would flip the setting over and over.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
                target.ToggleFullscreen();
            else if (e.key.keysym.sym == SDLK_F3 && RenderSystem::Instance)
                RenderSystem::Instance->fpsCounter().enabled = !RenderSystem::Instance->fpsCounter().enabled;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            Engine::Get().input.PushPointer(PointerInput::Kind::Down, 0, static_cast<float>(e.button.x),
                                            static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button held is not passed on; a pointer exists only while pressed.
            if (mouseDown)
                Engine::Get().input.PushPointer(PointerInput::Kind::Move, 0, static_cast<float>(e.motion.x),
                                                static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so an Up is not sent without its
            // Down.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            Engine::Get().input.PushPointer(PointerInput::Kind::Up, 0, static_cast<float>(e.button.x),
                                            static_cast<float>(e.button.y));
            break;
        default:
            break;
        }
    }
}

}  // namespace engine
