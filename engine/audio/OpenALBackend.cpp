/*
 * Carries out buffer, voice and listener calls on an OpenAL context of its own, using OpenAL's
 * names directly as ids. Open quiets the libraries, opens a playback or loopback device, creates
 * the context and sets its global state before a backend object exists. Later calls that take an
 * id check it against the sets in Device, so ids this backend did not make are ignored, and then
 * go through Bind to make the context current. Device owns the handles, so its destructor cleans
 * up after a finished backend and after an Open that gave up halfway.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "engine/audio/AudioClip.h"

namespace engine {

// Either handle may still be null when this is destroyed, because Open fills it step by step and
// drops it on failure.
struct OpenALBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    bool floatBuffers = false;
    // Loaded by Open for a loopback device only; it stays null on a sound device, where Render
    // returns before using it.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // What this backend made, so teardown frees whatever its owner left behind.
    std::unordered_set<ALuint> sources;
    std::unordered_set<ALuint> buffers;

    ~Device() {
        if (context) {
            // Another backend's context may be current; it stays so.
            ALCcontext* previous = alcGetCurrentContext();
            alcMakeContextCurrent(context);
            // Sources are deleted first, since a buffer cannot be deleted while a source still
            // refers to it.
            for (ALuint s : sources) alDeleteSources(1, &s);
            for (ALuint b : buffers) alDeleteBuffers(1, &b);
            // A context should not be current when it is destroyed, so if ours was current before,
            // none is afterwards.
            alcMakeContextCurrent(previous == context ? nullptr : previous);
            alcDestroyContext(context);
        }
        // OpenAL closes a device only once its contexts are gone, so this comes last.
        if (device) alcCloseDevice(device);
    }
};

namespace {

// The game's frame is left-handed with +z forward; OpenAL's is right-handed with -z forward.
void ToAl(const Vector3& v, ALfloat out[3]) {
    // Negating z alone converts between the two frames: (1, 2, 3) becomes (1, 2, -3). Directions
    // need the same flip, so SetListener uses this for forward and up as well.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// ALSA's snd_lib_error_handler_t.
void AlsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA is reached through dlopen so the engine does not need it where OpenAL Soft plays through
// something else. RTLD_NODELETE keeps the library, and so the handler set in it, loaded after our
// handle closes, whether OpenAL Soft linked it already or loads it later.
void SilenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // The setter is looked up by name at run time; if the symbol is absent, ALSA's printing stays
    // as it was.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(AlsaSaysNothing);
    dlclose(alsa);
}

// OpenAL Soft reads ALSOFT_LOGLEVEL once, at its first call; every Open comes here before any.
void QuietTheSoundLibraries() {
    // The final 0 means "do not overwrite", which keeps a level the user has already set.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    const char* level = std::getenv("ALSOFT_LOGLEVEL");
    if (level && std::strtol(level, nullptr, 0) == 0) SilenceAlsa();
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(const Options& options, std::string* error) {
    QuietTheSoundLibraries();
    // Every early return through this destroys `d`, and with it whatever device or context was
    // opened so far.
    auto fail = [error](const char* why) -> std::unique_ptr<OpenALBackend> {
        if (error) *error = why;
        return nullptr;
    };
    auto d = std::make_unique<Device>();
    d->loopback = options.loopback;

    std::vector<ALCint> attrs;
    if (options.loopback) {
        // The null device asks about the library itself, because the loopback functions are needed
        // before there is a device.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return fail("OpenAL has no loopback device");
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        d->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !formatSupported || !d->renderSamples)
            return fail("OpenAL loopback entry points missing");
        d->device = openLoopback(nullptr);
        if (!d->device) return fail("cannot open the OpenAL loopback device");
        // The rate is tested first, so zero or a negative number is refused without asking OpenAL.
        if (options.sampleRate <= 0 ||
            !formatSupported(d->device, options.sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
            return fail("the loopback device cannot mix stereo float at that rate");
        // Attributes are pairs of key and value; the closing 0 is added after both branches.
        attrs = {ALC_FORMAT_CHANNELS_SOFT,
                 ALC_STEREO_SOFT,
                 ALC_FORMAT_TYPE_SOFT,
                 ALC_FLOAT_SOFT,
                 ALC_FREQUENCY,
                 options.sampleRate,
                 ALC_HRTF_SOFT,
                 ALC_FALSE};
        // The limiter key belongs to a separate extension, so it is passed only where the device
        // reports that extension.
        if (alcIsExtensionPresent(d->device, "ALC_SOFT_output_limiter"))
            attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        d->sampleRate = options.sampleRate;
    } else {
        d->device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
        if (!d->device) return fail("cannot open a sound device");
    }
    // For a sound device the list is just this terminator, which leaves the output format to
    // OpenAL.
    attrs.push_back(0);
    d->context = alcCreateContext(d->device, attrs.data());
    if (!d->context) return fail("cannot create an OpenAL context");
    if (!alcMakeContextCurrent(d->context)) return fail("cannot make the OpenAL context current");
    // A sound device runs at a rate of its own, so the actual rate is read back rather than
    // assumed.
    if (!options.loopback) {
        ALCint rate = 0;
        alcGetIntegerv(d->device, ALC_FREQUENCY, 1, &rate);
        d->sampleRate = rate;
    }
    // Gain falls as reference over distance at rolloff 1: with a reference of 2, a source 8 away
    // is heard at 2 / 8 = 0.25. Distances are first clamped between the source's reference and
    // maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    // This query needs a current context, so it is made here once and its answer is kept for the
    // uploads.
    d->floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
    alGetError();
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(d)));
}

OpenALBackend::OpenALBackend(std::unique_ptr<Device> device) : dev(std::move(device)) {}

// Defaulted here because unique_ptr needs the complete Device type to delete it.
OpenALBackend::~OpenALBackend() = default;

bool OpenALBackend::loopback() const {
    return dev->loopback;
}
int OpenALBackend::sampleRate() const {
    return dev->sampleRate;
}

void OpenALBackend::Bind() const {
    // OpenAL calls act on whichever context is current, and another backend may have changed it
    // since our last call.
    if (alcGetCurrentContext() != dev->context) alcMakeContextCurrent(dev->context);
}

std::vector<float> OpenALBackend::Render(int frames) {
    if (!dev->loopback || frames <= 0) return {};
    // Two floats per frame: 512 frames return 1024 values. The render call takes the device
    // itself, so no Bind is needed.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    dev->renderSamples(dev->device, out.data(), frames);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Buffers

AudioBackend::BufferId OpenALBackend::UploadBuffer(const AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2)) return 0;
    Bind();
    // An incomplete last frame is dropped: 5 stereo samples give 2 frames and 4 uploaded samples,
    // and a single one gives no frame and is refused.
    const size_t frames = clip.samples.size() / static_cast<size_t>(clip.channels);
    const size_t count = frames * static_cast<size_t>(clip.channels);
    if (frames == 0) return 0;
    // OpenAL holds an error until it is read, so an older one is cleared lest it fail this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (dev->floatBuffers) {
        alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                     clip.samples.data(), static_cast<ALsizei>(count * sizeof(float)), clip.sampleRate);
    } else {
        std::vector<std::int16_t> pcm(count);
        for (size_t i = 0; i < count; ++i) {
            // NaN and infinity become silence and the rest is clamped, so the scaled value fits 16
            // bits: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384.
            float s = std::isfinite(clip.samples[i]) ? std::clamp(clip.samples[i], -1.0f, 1.0f) : 0.0f;
            pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
        alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(count * sizeof(std::int16_t)), clip.sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
        // The name exists but is not yet in the set, so neither DestroyBuffer nor the teardown
        // would free it.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    dev->buffers.insert(buffer);
    return buffer;
}

void OpenALBackend::DestroyBuffer(BufferId buffer) {
    // The erase doubles as the ownership check, so destroying the same id twice does nothing the
    // second time.
    if (!dev->buffers.erase(buffer)) return;
    Bind();
    alDeleteBuffers(1, &buffer);
}

// ---------------------------------------------------------------------------------------------
// Voices

AudioBackend::VoiceId OpenALBackend::CreateVoice() {
    Bind();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // OpenAL reports running out of sources as an error here; the 0 makes AudioSystem skip the
    // sound.
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    dev->sources.insert(source);
    return source;
}

void OpenALBackend::DestroyVoice(VoiceId voice) {
    if (!dev->sources.erase(voice)) return;
    Bind();
    alSourceStop(voice);
    alDeleteSources(1, &voice);
}

void OpenALBackend::SetParams(VoiceId voice, const VoiceParams& p) {
    if (!dev->sources.count(voice)) return;
    Bind();
    ALfloat pos[3] = {0, 0, 0};
    if (p.spatial) ToAl(p.position, pos);
    alSourcef(voice, AL_GAIN, p.gain);
    alSourcef(voice, AL_PITCH, p.pitch);
    alSourcei(voice, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A non-spatial voice sits at the listener's own position, and its rolloff of 0 below keeps
    // distance out of its gain.
    alSourcei(voice, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(voice, AL_POSITION, pos);
    alSourcef(voice, AL_REFERENCE_DISTANCE, p.referenceDistance);
    alSourcef(voice, AL_MAX_DISTANCE, p.maxDistance);
    alSourcef(voice, AL_ROLLOFF_FACTOR, p.spatial ? 1.0f : 0.0f);
}

void OpenALBackend::Play(VoiceId voice, BufferId buffer, float offsetSeconds) {
    if (!dev->sources.count(voice) || !dev->buffers.count(buffer)) return;
    Bind();
    // The buffer can only be swapped on a source that is not playing, and an offset set on a
    // rewound source applies to its next start.
    alSourceRewind(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    // The rewind has already put the offset at 0, so only a later start has to be set.
    if (offsetSeconds > 0) alSourcef(voice, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(voice);
    // Play has no result to report an error through, so any error is read away here.
    alGetError();
}

void OpenALBackend::Stop(VoiceId voice) {
    if (!dev->sources.count(voice)) return;
    Bind();
    alSourceStop(voice);
}

void OpenALBackend::Seek(VoiceId voice, float offsetSeconds) {
    if (!dev->sources.count(voice)) return;
    Bind();
    // Only the lower bound is held here; AudioSystem has already brought the offset below the
    // clip's length through StartOffset.
    alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
    alGetError();
}

bool OpenALBackend::IsPlaying(VoiceId voice) const {
    if (!dev->sources.count(voice)) return false;
    Bind();
    // Preset so that a query that fails reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALBackend::Offset(VoiceId voice) const {
    if (!dev->sources.count(voice)) return 0;
    Bind();
    ALfloat seconds = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// ---------------------------------------------------------------------------------------------
// The ear

void OpenALBackend::SetListener(const ListenerPose& pose) {
    Bind();
    ALfloat pos[3];
    ALfloat orientation[6];
    ToAl(pose.position, pos);
    // OpenAL takes the orientation as one array of six: forward in the first three, up in the last
    // three.
    ToAl(pose.forward, orientation);
    ToAl(pose.up, orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace engine
