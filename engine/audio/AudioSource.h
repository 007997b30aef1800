#pragma once
// A sound emitter on an object: what to play and how. Data only: behaviours set the fields and ask
// for Play/Stop, and the AudioSystem reads them at the end of the frame and drives a back-end voice
// (or stays silent when there is no sound device). Nothing here touches the sound device.
//
// Contract:
// - `Play` (re)starts from 0 at the next sync, even when already playing; a `SetTime` after it in
//   the same frame starts it there instead. `SetTime` while playing seeks.
// - Only a live source (awoken, enabled, on an object active in the hierarchy) sounds; disabling or
//   deactivating stops it. A muted source keeps playing at gain 0, so unmuting resumes in place.
// - A one-shot that reaches its end reports `isPlaying()` false from the sync that saw it end.
// - Assigning another clip while playing stops the sound until the next `Play`.
// - Playback runs in real time: a time scale of 0 does not pause it.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // linear gain, 0..1
    float pitch = 1;   // playback rate, 1 = as recorded; kept above 0
    bool loop = false;
    bool mute = false;  // keeps playing silently, so unmuting resumes in place
    bool playOnAwake = false;
    bool spatial = false;     // 3D: attenuated by distance to the listener; else heard as is
    float minDistance = 1;    // metres of full loudness (3D)
    float maxDistance = 500;  // metres beyond which it gets no quieter (3D)
    float dopplerLevel = 1;   // kept for content; the mix has the Doppler shift off

    // Playback requests.
    void Play();
    void Stop() { playing = false; }
    bool isPlaying() const { return playing; }
    // Seconds into the clip, as last reported by the back end.
    float time() const { return position; }
    void SetTime(float seconds) { position = seconds; }

    // Plays `clip` once at a world position on a temporary spatial source whose object destroys
    // itself when the sound ends (at once when there is no clip or no audio system).
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1);
    static constexpr const char* kOneShotName = "One shot audio";

    // Lifecycle.
    void Awake() override;
    void Update() override;
    void OnDisable() override { playing = false; }

private:
    friend class AudioSystem;
    // Every constructed source, so the system finds them without walking the scene.
    static std::vector<AudioSource*>& Registry();

    int playRequests = 0;     // how many times Play was asked, so a restart of a playing sound is seen
    int handledRequests = 0;  // the system's count of requests it has acted on
    bool playing = false;
    float position = 0;    // seconds
    bool oneShot = false;  // destroys its object once it stops playing
};

}  // namespace engine
