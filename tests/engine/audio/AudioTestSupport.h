#pragma once
// Shared pieces of the audio suites: clips with known content, measurements of a rendered mix, a
// log capture, and fixtures with a fresh engine and an audio system on the loopback mix (heard and
// measured) or on the null back end (silent, keeping time).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace engine::audio_test {

inline constexpr int kRate = 44100;
inline constexpr float kFrame = 1.0f / 60;

inline std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f,
                                           int channels = 1) {
    auto clip = std::make_shared<AudioClip>("sine");
    clip->channels = channels;
    const size_t frames = static_cast<size_t>(seconds * kRate);
    clip->samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            clip->samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                amplitude *
                static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    return clip;
}

// ---------------------------------------------------------------------------------------------
// Measuring a mix: interleaved stereo frames, channel 0 left, 1 right.

inline std::vector<float> Channel(const std::vector<float>& stereo, int channel, size_t skipFrames = 0) {
    std::vector<float> out;
    for (size_t i = skipFrames * 2 + static_cast<size_t>(channel); i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

inline float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

inline float Rms(const std::vector<float>& x) {
    if (x.empty()) return 0;
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

inline float ZeroCrossingHz(const std::vector<float>& x, int rate = kRate) {
    int ups = 0;
    for (size_t i = 1; i < x.size(); ++i) ups += (x[i - 1] < 0 && x[i] >= 0) ? 1 : 0;
    return x.empty() ? 0 : static_cast<float>(ups) * static_cast<float>(rate) / static_cast<float>(x.size());
}

// The frequency of the strongest spectral peak between minHz and maxHz (Hann-windowed FFT over the
// largest power-of-two prefix).
inline float DominantHz(const std::vector<float>& x, float minHz, float maxHz, int rate = kRate) {
    size_t n = 1;
    while (n * 2 <= x.size()) n *= 2;
    if (n < 2) return 0;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i)
        a[i] = x[i] *
               (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    size_t best = 0;
    double bestMag = -1;
    for (size_t k = static_cast<size_t>(minHz / binHz); k < n / 2 && k * binHz <= maxHz; ++k)
        if (std::abs(a[k]) > bestMag) {
            bestMag = std::abs(a[k]);
            best = k;
        }
    return static_cast<float>(static_cast<double>(best) * binHz);
}

// ---------------------------------------------------------------------------------------------

// Collects the lines logged while it lives instead of printing them; puts the previous sink back.
using testsupport::LogCapture;

class AudioTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
    // Real seconds of frames of `dt`.
    void Run(float seconds, float dt = kFrame) { Step(static_cast<int>(std::ceil(seconds / dt)), dt); }

    AudioSource* Spawn(std::shared_ptr<AudioClip> clip, const std::string& name = "source") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }

    Engine engine;
};

// The audio system on the null back end.
class NullAudioTest : public AudioTest {
protected:
    NullAudioTest()
        : audio(engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullBackend>()))) {}
    AudioSystem* audio;
};

inline AudioSystem::Options Loopback() {
    AudioSystem::Options o;
    o.loopback = true;
    return o;
}

// The audio system on the loopback mix: each frame syncs the sources, Listen mixes what they play.
class LoopbackTest : public AudioTest {
protected:
    LoopbackTest() : audio(engine.AddSystem(AudioSystem::Create(Loopback()))) {
        mix = dynamic_cast<OpenALBackend*>(&audio->backend());
    }
    void SetUp() override { ASSERT_NE(mix, nullptr) << "no OpenAL loopback device"; }

    std::vector<float> Listen(float seconds) { return mix->Render(static_cast<int>(seconds * kRate)); }
    // One frame (the sync), then `seconds` of the mix's left channel after a lead-in that is left
    // out: OpenAL fades a changed gain or pan in over its first mixing block (2048 frames here).
    std::vector<float> FrameAndListen(float seconds, float settle = 0.06f) {
        Step();
        return Channel(Listen(settle + seconds), 0, static_cast<size_t>(settle * kRate));
    }

    AudioSystem* audio;
    OpenALBackend* mix = nullptr;
};

}  // namespace engine::audio_test
