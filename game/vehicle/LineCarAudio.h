#pragma once
// The player car's engine sound: one looping clip whose pitch follows the engine revs and the
// throttle. Sits on the car's root object beside LineCarControl, which drives `p` every step.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class LineCarControl;

class LineCarAudio : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> m_AudioClip;  // the engine loop; set on the model
    engine::AudioSource* source = nullptr;           // plays it; set on the model, required
    float pitchMultiplier = 1;                       // scale of the revs pitch
    float pitchMin = 1;                              // pitch at zero revs
    float pitchMax = 2;                              // pitch at full revs, and its upper limit
    float highPitchMultiplier = 0.25f;               // weight of the revs pitch in the final pitch
    float maxRolloffDistance = 500;                  // units at which the engine has faded out
    LineCarControl* lineCarControl = nullptr;        // the car on this object, found at creation
    float pitch = 0;                                 // last revs pitch
    float p = 0;                                     // throttle pitch offset, eased by the car

    // Dips the engine volume to 0.7 for 0.3 s. Nothing in the game starts it; scene events may.
    engine::Routine Chanage();

    void Awake() override;
    void Update() override;
};
