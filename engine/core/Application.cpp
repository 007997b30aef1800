/*
 * Sets and reads the engine's quit flag; nothing here clears it again.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

void Application::Quit() {
    Engine::Get().quitRequested = true;
}

bool Application::quitRequested() {
    return Engine::Get().quitRequested;
}

}  // namespace engine
