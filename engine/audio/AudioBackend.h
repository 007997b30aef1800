#pragma once
// What the AudioSystem drives: buffers (a clip's samples copied into the back end) and voices (one
// sound playing a buffer), plus the ear. Two implementations: OpenALBackend on a sound device or
// in memory, and NullBackend when there is no device.
//
// Contract:
// - Ids are nonzero; 0 means "none" and every call taking one ignores it. Creating returns 0 when
//   the back end has no room or cannot take the data; the caller skips the sound.
// - Positions are in the game's world frame (+x right, +y up, +z forward, metres); the back end
//   converts to its own. Spatial voices use the inverse-distance-clamped model (full loudness up
//   to referenceDistance, ref / distance beyond, no quieter past maxDistance); others are heard at
//   the listener, unattenuated. There is no Doppler shift.
// - A non-looping voice stops by itself at the end of its buffer; `IsPlaying` then reads false.
// - Main thread only. A buffer must outlive the voices playing it.

#include "engine/core/Vector3.h"

namespace engine {

class AudioClip;

// How a voice sounds; the system sends it whenever a field changes.
struct VoiceParams {
    float gain = 1;   // linear, 0..1 (0 while muted)
    float pitch = 1;  // playback rate, > 0
    bool loop = false;
    bool spatial = false;         // false: at the listener, no distance attenuation
    Vector3 position;             // world metres (spatial only)
    float referenceDistance = 1;  // metres of full loudness, > 0
    float maxDistance = 500;      // metres beyond which it gets no quieter, >= referenceDistance
    bool operator==(const VoiceParams&) const = default;
};

// Where the ear is and how it is turned (world frame, unit vectors).
struct ListenerPose {
    Vector3 position;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
    bool operator==(const ListenerPose&) const = default;
};

class AudioBackend {
public:
    using BufferId = unsigned;
    using VoiceId = unsigned;

    virtual ~AudioBackend() = default;
    // A short name for logs ("OpenAL", "null").
    virtual const char* name() const = 0;

    // Buffers.
    // Copies a mono or stereo clip; 0 when the clip is empty, malformed or the back end is full.
    virtual BufferId UploadBuffer(const AudioClip& clip) = 0;
    virtual void DestroyBuffer(BufferId buffer) = 0;

    // Voices.
    virtual VoiceId CreateVoice() = 0;  // 0 when no voice is left
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // Starts `buffer` from `offsetSeconds` (0 .. buffer length), replacing what the voice played.
    virtual void Play(VoiceId voice, BufferId buffer, float offsetSeconds) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Seek(VoiceId voice, float offsetSeconds) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual float Offset(VoiceId voice) const = 0;  // seconds into the buffer

    // The ear.
    virtual void SetListener(const ListenerPose& pose) = 0;

    // Real seconds since the previous call. Back ends on a device clock ignore it; the null back end
    // moves its voices on by it.
    virtual void Advance(float /*realSeconds*/) {}
};

}  // namespace engine
