/*
 * Keeps time for voices without producing sound: a buffer is reduced to its length in seconds, and
 * a voice is an offset that Advance moves along it. Play, Seek and Advance look the length up by
 * buffer id, and an unknown buffer counts as zero seconds long. Buffers and voices draw ids from
 * one counter starting at 1, which leaves 0 to mean failure.
 */
#include "engine/audio/NullBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::BufferId NullBackend::UploadBuffer(const AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2)) return 0;
    BufferId id = nextId++;
    // Samples are first divided into frames: 88200 stereo samples at 44100 Hz are 44100 frames, or
    // 1 second.
    buffers[id] =
        static_cast<double>(clip.samples.size() / static_cast<size_t>(clip.channels)) / clip.sampleRate;
    return id;
}

AudioBackend::VoiceId NullBackend::CreateVoice() {
    VoiceId id = nextId++;
    voices[id] = Voice{};
    return id;
}

void NullBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.params = params;
}

void NullBackend::Play(VoiceId voice, BufferId buffer, float offsetSeconds) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Voice& v = it->second;
    v.buffer = buffer;
    double length = LengthOf(buffer);
    v.offset = std::clamp(static_cast<double>(offsetSeconds), 0.0, length);
    // An offset clamped to the very end, or a buffer of no length, leaves the voice not playing.
    v.playing = length > 0 && v.offset < length;
}

void NullBackend::Stop(VoiceId voice) {
    if (auto it = voices.find(voice); it != voices.end()) {
        it->second.playing = false;
        it->second.offset = 0;
    }
}

void NullBackend::Seek(VoiceId voice, float offsetSeconds) {
    if (auto it = voices.find(voice); it != voices.end())
        it->second.offset = std::clamp(static_cast<double>(offsetSeconds), 0.0, LengthOf(it->second.buffer));
}

bool NullBackend::IsPlaying(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing;
}

float NullBackend::Offset(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : static_cast<float>(it->second.offset);
}

void NullBackend::Advance(float realSeconds) {
    // Written as a negated test so that NaN is turned away too; added to an offset it would stay
    // there.
    if (!(realSeconds > 0)) return;
    for (auto& [id, v] : voices) {
        if (!v.playing) continue;
        double length = LengthOf(v.buffer);
        v.offset += static_cast<double>(realSeconds) * v.params.pitch;
        if (v.offset < length) continue;
        if (v.params.loop && length > 0) {
            // fmod keeps the overshoot: in a 2 s loop, 1.9 s plus 0.3 s at pitch 1 makes 2.2 s and
            // wraps to 0.2 s.
            v.offset = std::fmod(v.offset, length);
        } else {
            v.playing = false;
            v.offset = 0;
        }
    }
}

double NullBackend::LengthOf(BufferId buffer) const {
    auto it = buffers.find(buffer);
    return it == buffers.end() ? 0.0 : it->second;
}

}  // namespace engine
