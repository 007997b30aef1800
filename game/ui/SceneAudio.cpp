#include "game/ui/SceneAudio.h"

#include "engine/core/Engine.h"

std::vector<engine::AudioSource*> SceneAudio::Sources() {
    // The engine's object list is the only complete view of the sources: the scene holds no
    // registry of its own, and the settings' list only knows the sources that obey the mute switch.
    std::vector<engine::AudioSource*> out;
    for (const auto& object : engine::Engine::Get().objects()) {
        if (object->destroying() || !object->activeInHierarchy()) continue;
        for (engine::AudioSource* source : object->GetComponents<engine::AudioSource>())
            out.push_back(source);
    }
    return out;
}

void SceneAudio::SetEnabled(bool enabled, bool restartLooping) {
    for (engine::AudioSource* source : Sources()) {
        source->SetEnabled(enabled);
        if (enabled && restartLooping && source->loop) source->Play();
    }
}
