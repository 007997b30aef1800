#pragma once
// The back end without a sound device: nothing is heard, but voices keep time. Advance moves each
// playing voice on by real seconds times its pitch, wrapping loops and stopping one-shots at their
// end, so a silent game sees sounds finish exactly as it would with a device.

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }

    // Buffers.
    BufferId UploadBuffer(const AudioClip& clip) override;
    void DestroyBuffer(BufferId buffer) override { buffers.erase(buffer); }

    // Voices.
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override { voices.erase(voice); }
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Play(VoiceId voice, BufferId buffer, float offsetSeconds) override;
    void Stop(VoiceId voice) override;
    void Seek(VoiceId voice, float offsetSeconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Offset(VoiceId voice) const override;

    // The ear (nothing to place).
    void SetListener(const ListenerPose&) override {}

    void Advance(float realSeconds) override;

    // For tests and tools: what is held now.
    int bufferCount() const { return static_cast<int>(buffers.size()); }
    int voiceCount() const { return static_cast<int>(voices.size()); }

private:
    struct Voice {
        BufferId buffer = 0;
        double offset = 0;  // seconds
        bool playing = false;
        VoiceParams params;
    };

    double LengthOf(BufferId buffer) const;

    std::unordered_map<BufferId, double> buffers;  // id -> length in seconds
    std::unordered_map<VoiceId, Voice> voices;
    unsigned nextId = 1;
};

}  // namespace engine
