#pragma once
// Every sound source of the live world, for the pause sequence: the race HUD switches them all off
// when the game pauses and the pause screen switches them back on. "All" means every source on an
// object active in the hierarchy, registered with the settings or not (traffic, police siren,
// one-shots), so a source nobody holds a reference to is silenced too.

#include <vector>

#include "engine/audio/AudioSource.h"

class SceneAudio {
public:
    static std::vector<engine::AudioSource*> Sources();
    // Enables or disables every source; with `restartLooping`, each enabled looping source plays again.
    static void SetEnabled(bool enabled, bool restartLooping = false);
};
