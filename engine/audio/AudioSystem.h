#pragma once
// Plays the world's AudioSources through a back end. Once a frame, after the frame's destroys
// (OnFrameEnd), it moves the back end on by the frame's real seconds and syncs every source with a
// voice of its own: starts (a new Play restarts even a playing sound), stops, seeks, gain (volume,
// 0 while muted), pitch, looping and, for spatial sources, the world position heard from the
// current AudioListener. Sources that are not live are stopped. A one-shot that ended is reported
// back as not playing, and `time()` follows the back end's offset.
//
// Contract:
// - Voices exist only while a source plays; a source freed or stopped gives its voice back.
// - Each clip is uploaded once, on its first play, and its buffer is kept for as long as somebody
//   else holds the clip (the cache holds it weakly); a clip's samples are read only then.
// - Real time: a time scale of 0 does not pause sounds (the pause screen disables sources itself).
// - Failures never stop the game: no device means the null back end, silent but keeping time,
//   announced by one "audio" log line; a voice or buffer the back end refuses skips that sound, and
//   each kind of refusal is logged once.
// Main thread only; one system per engine.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    struct Options {
        bool loopback = false;   // mix into memory (tests) instead of a sound device
        std::string deviceName;  // empty: the default sound device
    };

    static AudioSystem* Instance;  // the newest live audio system, or null
    static constexpr const char* kNoDeviceMessage = "no sound device; the game plays silently";

    // Tries the device the options name; when it cannot be opened logs kNoDeviceMessage (warning,
    // tag "audio") and plays on the null back end.
    static std::unique_ptr<AudioSystem> Create(const Options& options);
    static std::unique_ptr<AudioSystem> Create() { return Create(Options()); }
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The back end.
    AudioBackend& backend() const { return *out; }
    bool silent() const;  // true on the null back end

    // Syncing.
    void OnFrameEnd() override;
    // Moves the back end on by `realSeconds`, then syncs every source (what OnFrameEnd does with the
    // frame's unscaled delta).
    void Sync(float realSeconds);

    // For tests and tools: voices playing and clips uploaded now.
    int voiceCount() const { return static_cast<int>(voices.size()); }
    int bufferCount() const { return static_cast<int>(buffers.size()); }

private:
    struct Voice {
        AudioBackend::VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;  // held while playing, so its buffer stays valid
        VoiceParams params;
        float reportedTime = 0;  // the time() last written to the source, to see a SetTime
        std::uint64_t syncMark = 0;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        AudioBackend::BufferId id = 0;
    };

    void SyncListener();
    void SyncSource(AudioSource& source);
    VoiceParams ParamsFor(const AudioSource& source);
    AudioBackend::BufferId BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Release(std::uint64_t sourceId);
    void SweepBuffers();
    void WarnOnce(bool& warned, const char* message);

    std::unique_ptr<AudioBackend> out;
    std::unordered_map<std::uint64_t, Voice> voices;       // by the playing source's instanceId
    std::unordered_map<const AudioClip*, Buffer> buffers;  // by clip address; see BufferFor
    ListenerPose ear;
    bool earSent = false;
    std::uint64_t syncCount = 0;
    bool warnedVoices = false;
    bool warnedBuffers = false;
    bool warnedValues = false;
};

}  // namespace engine
