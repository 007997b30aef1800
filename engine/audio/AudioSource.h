#pragma once
// A sound emitter on an object: what to play and how. Data only; the audio back end reads it and
// plays it (or stays silent when there is no sound device).

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate, 1 = as recorded
    bool loop = false;
    bool mute = false;        // keeps playing silently, so unmuting resumes in place
    bool playOnAwake = false;
    bool spatial = false;     // 3D: attenuated and panned by distance to the listener
    float minDistance = 1;    // metres of full loudness (3D)
    float maxDistance = 500;  // metres beyond which it gets no quieter (3D)
    float dopplerLevel = 1;

    void Play() {
        playing = true;
        position = 0;
        ++playRequests;
    }
    void Stop() { playing = false; }
    bool isPlaying() const { return playing; }
    // Seconds into the clip; the back end advances it while playing.
    float time() const { return position; }
    void SetTime(float seconds) { position = seconds; }

    // Back-end bookkeeping: how many times Play was asked, so a restart of a playing sound is seen.
    int playRequests = 0;
    bool playing = false;
    float position = 0;

    void Awake() override {
        if (playOnAwake && clip) Play();
    }
    void OnDisable() override { playing = false; }
};

}  // namespace engine
