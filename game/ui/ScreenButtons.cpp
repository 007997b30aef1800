/*
 * Stateless helpers that look up the sound service and the message window on each call and skip
 * them when absent, so handlers can use them in a scene that has neither.
 */
#include "game/ui/ScreenButtons.h"

#include "engine/core/Log.h"
#include "game/services/GameManager.h"
#include "game/ui/MessageWindow.h"
#include "game/vehicle/SoundManager.h"

void ScreenButtons::Click() {
    if (auto* sound = SoundManager::Instance) sound->PlayAudio("click");
}

void ScreenButtons::OpenSiblingGame(int id) {
    Click();
    if (id == 1) GameManager::OpenDownload(kSiblingOne);
    if (id == 2) GameManager::OpenDownload(kSiblingTwo);
}

void ScreenButtons::Say(const std::string& text) {
    engine::Log::Info("ui", "message: " + text);
    if (auto* window = MessageWindow::Instance) window->ShowMessage(text);
}
