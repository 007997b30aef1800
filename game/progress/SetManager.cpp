/*
 * Applies the sound and mirror settings to the registered objects that are still alive.
 */
#include "game/progress/SetManager.h"

SetManager* SetManager::Instance = nullptr;

SetManager::SetManager() {
    Instance = this;
}

SetManager::~SetManager() {
    if (Instance == this) Instance = nullptr;
}

void SetManager::SoundMute(bool value) {
    set.Mute(value);
    SetMetu(value);
}

// Saves the flag as well, so a direct call keeps the setting in step with the sources.
void SetManager::SetMetu(bool b) {
    for (auto& source : audioList)
        if (engine::AudioSource* s = source.get()) s->mute = b;
    set.Mute(b);
}

void SetManager::SetUseMirrors(bool b) {
    for (auto& mirror : mirrorList)
        if (engine::GameObject* m = mirror.get()) m->SetActive(b);
}
