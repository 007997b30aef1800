/*
 * Tracks listeners from constructor to destructor and picks the first live one as the ear.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

std::vector<AudioListener*>& AudioListener::Registry() {
    static std::vector<AudioListener*> all;
    return all;
}

AudioListener::AudioListener() {
    Registry().push_back(this);
}

AudioListener::~AudioListener() {
    std::erase(Registry(), this);
}

AudioListener* AudioListener::Current() {
    // With several live listeners, the one constructed earliest wins.
    for (AudioListener* l : Registry())
        if (l->isActiveAndEnabled() && !l->destroying()) return l;
    return nullptr;
}

}  // namespace engine
