/*
 * Reconciles the registered AudioSources with the voices and buffers of a back end, once per Sync.
 * A pass advances the back end, sends the listener pose, matches each source with its voice, and
 * last frees voices that no source claimed and buffers whose clip has expired. Play requests,
 * clips and parameters flow down to the voice, while the playing flag and position are written
 * back to the source. The syncCount stamp ties a pass together: a voice with an older mark has
 * lost its source.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem* AudioSystem::Instance = nullptr;

namespace {

constexpr const char* kTag = "audio";
// A zero rate would hold a one-shot forever and OpenAL refuses negative ones.
constexpr float kMinPitch = 0.01f;
// A zero reference distance would make the inverse model silence everything.
constexpr float kMinDistance = 0.01f;

// Where a sound starts when asked to start at `seconds`; negative when a one-shot has nothing left.
float StartOffset(float seconds, float length, bool loop) {
    // NaN and infinity also start from the beginning, since neither can be wrapped below.
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    if (seconds < length) return seconds;
    // In a 2 s clip, 5 s on a loop starts at fmod(5, 2) = 1 s, while a one-shot gives -1. The
    // length check keeps fmod from a zero divisor, which would yield NaN.
    return loop && length > 0 ? std::fmod(seconds, length) : -1;
}

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(const Options& options) {
    OpenALBackend::Options device;
    device.loopback = options.loopback;
    device.deviceName = options.deviceName;
    // No error string is passed, so the reason for a failed open is dropped and only the fixed
    // message is logged.
    if (auto openal = OpenALBackend::Open(device)) return std::make_unique<AudioSystem>(std::move(openal));
    Log::Warning(kTag, kNoDeviceMessage);
    return std::make_unique<AudioSystem>(std::make_unique<NullBackend>());
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : out(std::move(backend)) {
    // A null back end is replaced here so that the other methods can use `out` without a check.
    if (!out) out = std::make_unique<NullBackend>();
    Instance = this;
}

AudioSystem::~AudioSystem() {
    // Voices go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source.
    for (auto& [id, v] : voices) {
        out->Stop(v.id);
        out->DestroyVoice(v.id);
    }
    voices.clear();
    for (auto& [clip, b] : buffers) out->DestroyBuffer(b.id);
    buffers.clear();
    // A system created later may have taken Instance over; it keeps it.
    if (Instance == this) Instance = nullptr;
}

bool AudioSystem::silent() const {
    return dynamic_cast<const NullBackend*>(out.get()) != nullptr;
}

void AudioSystem::OnFrameEnd() {
    Sync(Engine::Instance ? Engine::Instance->time.unscaledDeltaTime : 0.0f);
}

void AudioSystem::Sync(float realSeconds) {
    out->Advance(realSeconds);
    SyncListener();
    // The count must change before the sources are visited, because SyncSource stamps it on each
    // voice it finds.
    ++syncCount;
    for (AudioSource* s : AudioSource::Registry()) SyncSource(*s);
    // Voices whose source was freed since the last sync.
    std::vector<std::uint64_t> gone;
    // Ids are collected first because Release erases from `voices`, which would invalidate this
    // loop's iterator.
    for (auto& [id, v] : voices)
        if (v.syncMark != syncCount) gone.push_back(id);
    for (std::uint64_t id : gone) Release(id);
    // Sweeping after the releases also catches a clip whose last holder was a voice just released.
    SweepBuffers();
}

void AudioSystem::SyncListener() {
    ListenerPose pose;
    if (AudioListener* l = AudioListener::Current()) {
        const Transform& t = l->transform();
        pose.position = t.position();
        pose.forward = t.forward();
        pose.up = t.up();
    }
    // Without earSent, a first pose equal to the default one would never reach the back end.
    if (earSent && pose == ear) return;
    ear = pose;
    earSent = true;
    out->SetListener(pose);
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s) {
    if (!std::isfinite(s.volume) || !std::isfinite(s.pitch) || !std::isfinite(s.minDistance) ||
        !std::isfinite(s.maxDistance))
        WarnOnce(warnedValues,
                 "a sound source has a non-finite volume, pitch or distance; using safe values");
    VoiceParams p;
    // A non-finite volume becomes silence rather than full gain; a finite one is clamped, so 1.5
    // plays at 1.
    p.gain = s.mute || !std::isfinite(s.volume) ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    p.pitch = std::isfinite(s.pitch) ? std::max(s.pitch, kMinPitch) : 1.0f;
    p.loop = s.loop;
    p.spatial = s.spatial;
    if (s.spatial) {
        p.position = s.transform().position();
        p.referenceDistance = std::isfinite(s.minDistance) ? std::max(s.minDistance, kMinDistance) : 1.0f;
        // The maximum never falls below the reference: minDistance 5 with maxDistance 2 gives 5
        // for both.
        p.maxDistance =
            std::isfinite(s.maxDistance) ? std::max(s.maxDistance, p.referenceDistance) : p.referenceDistance;
    }
    return p;
}

void AudioSystem::SyncSource(AudioSource& s) {
    const std::uint64_t key = s.instanceId();
    auto found = voices.find(key);
    Voice* v = found == voices.end() ? nullptr : &found->second;
    if (v) v->syncMark = syncCount;

    // Requests are compared by count, so several Play calls between two passes cause one restart.
    // The count is taken over even when the source is not live, so a Play made while disabled does
    // not fire later.
    const bool request = s.playRequests != s.handledRequests;
    s.handledRequests = s.playRequests;
    const bool live = s.isActiveAndEnabled() && !s.destroying();
    if (!live || !s.clip || s.clip->samples.empty()) s.playing = false;
    // Another clip assigned under a playing sound stops it, unless Play asked for the new one.
    if (v && v->clip != s.clip && !request) s.playing = false;
    if (!s.playing) {
        if (v) Release(key);
        return;
    }
    // A voice that fell silent by itself is a one-shot that ended, so the source is rewound as
    // well. A fresh request skips this because it restarts the sound anyway.
    if (v && !request && !out->IsPlaying(v->id)) {
        s.playing = false;
        s.position = 0;
        Release(key);
        return;
    }

    const float length = s.clip->length();
    const VoiceParams params = ParamsFor(s);
    if (!v || request) {
        const float start = StartOffset(s.position, length, s.loop);
        // Zero stands for "no buffer", so a start past the end and a refused upload share the
        // branch below.
        AudioBackend::BufferId buffer = start < 0 ? 0 : BufferFor(s.clip);
        if (!buffer) {
            s.playing = false;
            s.position = 0;
            if (v) Release(key);
            return;
        }
        if (!v) {
            AudioBackend::VoiceId id = out->CreateVoice();
            if (!id) {
                WarnOnce(warnedVoices, "the sound device has no voice left; some sounds are skipped");
                s.playing = false;
                return;
            }
            // The entry is made only after the back end has given an id, so no refused voice is
            // ever stored.
            v = &voices[key];
            v->id = id;
            v->syncMark = syncCount;
        }
        // Parameters are set before Play so that the sound does not begin with the gain or pitch
        // of an earlier use.
        out->SetParams(v->id, params);
        v->params = params;
        v->clip = s.clip;
        out->Play(v->id, buffer, start);
    } else {
        if (params != v->params) {
            out->SetParams(v->id, params);
            v->params = params;
        }
        // A position other than the one last reported was changed from outside and means a seek.
        // If 1.5 was reported and the source now says 4, a looping 3 s clip seeks to 1.
        if (s.position != v->reportedTime) {
            const float to = StartOffset(s.position, length, s.loop);
            if (to < 0) {
                s.playing = false;
                s.position = 0;
                Release(key);
                return;
            }
            out->Seek(v->id, to);
        }
    }
    s.position = out->Offset(v->id);
    // Both sides keep the same value; otherwise the next pass would mistake normal progress for a
    // seek.
    v->reportedTime = s.position;
}

AudioBackend::BufferId AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
        // An expired entry at this address belonged to a clip since freed; a new one lives there now.
        if (!it->second.clip.expired()) return it->second.id;
        // Voices hold their clip strongly, so an expired clip has no voice left using this buffer.
        out->DestroyBuffer(it->second.id);
        buffers.erase(it);
    }
    AudioBackend::BufferId id = out->UploadBuffer(*clip);
    // A failure is not cached, so the next play of the clip tries the upload again.
    if (!id) {
        WarnOnce(warnedBuffers, "a sound clip could not be loaded into the sound device; it is skipped");
        return 0;
    }
    buffers[clip.get()] = Buffer{clip, id};
    return id;
}

void AudioSystem::Release(std::uint64_t sourceId) {
    auto it = voices.find(sourceId);
    if (it == voices.end()) return;
    out->Stop(it->second.id);
    out->DestroyVoice(it->second.id);
    voices.erase(it);
}

void AudioSystem::SweepBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            out->DestroyBuffer(it->second.id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::WarnOnce(bool& warned, const char* message) {
    // The flags are not reset, so a problem that returns every frame logs one line per system.
    if (warned) return;
    warned = true;
    Log::Warning(kTag, message);
}

}  // namespace engine
