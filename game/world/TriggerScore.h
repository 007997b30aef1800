#pragma once
// The near-miss volume around the player's car (the race controller keeps it on the car): a
// traffic car leaving it while the player drives at 80 km/h or more, before the run is over, is a
// near miss worth 5 points, 14 coins and one miss. Entering gives nothing. A car hidden inside the
// volume leaves it once (the engine sends the exit) and is counted once.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class TriggerScore : public engine::Behaviour {
public:
    static constexpr float kNearMissKmh = 80;  // displayed speed a near miss needs
    static constexpr const char* kClip = "Audio/CC";

    engine::AudioSource* audioSource = nullptr;  // its own source, holding the near-miss clip

    void Awake() override;
    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
};
