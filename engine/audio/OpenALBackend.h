#pragma once
// The back end on OpenAL Soft: a sound device, or a loopback device that mixes into memory only
// when asked (tests measure the mix with it; it needs no sound card and is deterministic).
//
// Contract:
// - `Open` returns null when the device or its context cannot be made, with the reason in `error`;
//   it logs nothing (the caller decides what the player is told), and neither do the libraries under
//   it: before the first OpenAL call it sets ALSOFT_LOGLEVEL to 0 unless the user set it, and while
//   that level is 0 ALSA's error printer is silenced too (ALSA, when OpenAL Soft opens a device
//   through it, reports a missing sound card in several lines of its own). A user who sets
//   ALSOFT_LOGLEVEL to 1 or more gets both libraries' lines back.
// - OpenAL's own configuration and environment (ALSOFT_DRIVERS, alsoft.conf) are honoured as they are.
// - The loopback mix is stereo 32-bit float at `sampleRate`, without HRTF or output limiter, so
//   levels measured in it are linear.
// - Each backend owns one OpenAL context and makes it current before any call, so two may coexist.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALBackend : public AudioBackend {
public:
    struct Options {
        bool loopback = false;   // mix into memory through Render instead of a sound device
        std::string deviceName;  // empty: the default device (ignored by the loopback)
        int sampleRate = 44100;  // Hz of the loopback mix
    };

    static std::unique_ptr<OpenALBackend> Open(const Options& options, std::string* error = nullptr);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    const char* name() const override { return "OpenAL"; }
    bool loopback() const;
    int sampleRate() const;

    // Loopback only: mixes the next `frames` sample frames and returns them interleaved (left,
    // right); empty on a device.
    std::vector<float> Render(int frames);

    // Buffers.
    BufferId UploadBuffer(const AudioClip& clip) override;
    void DestroyBuffer(BufferId buffer) override;

    // Voices.
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Play(VoiceId voice, BufferId buffer, float offsetSeconds) override;
    void Stop(VoiceId voice) override;
    void Seek(VoiceId voice, float offsetSeconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Offset(VoiceId voice) const override;

    // The ear.
    void SetListener(const ListenerPose& pose) override;

private:
    struct Device;
    explicit OpenALBackend(std::unique_ptr<Device> device);
    void Bind() const;

    std::unique_ptr<Device> dev;
};

}  // namespace engine
