#pragma once
// The ear: the AudioSystem hears the world from the first live listener (awoken, enabled, on an
// object active in the hierarchy), from its world position, facing its forward with its up. With
// none live, the ear sits at the origin facing +z. Data only; the system reads it each frame.

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;

    // The listener the system hears through, or null.
    static AudioListener* Current();

private:
    // Every constructed listener, in construction order.
    static std::vector<AudioListener*>& Registry();
};

}  // namespace engine
