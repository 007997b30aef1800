#include "content/sounds/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<float>;

Samples Silence(double seconds) {
    return Samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f);
}

double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// ---------------------------------------------------------------------------------------------
// Building blocks

// The noise source: a private 32-bit LCG, so every platform and run makes the same clips.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    // Uniform in [-1, 1).
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state;
};

// A two-pole band-pass with 0 dB at its centre; retuning keeps its state, so sweeps stay smooth.
class BandPass {
public:
    void Tune(double hz, double q) {
        const double w = kTau * hz / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        const double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }

private:
    double b0 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A one-pole low-pass.
class LowPass {
public:
    explicit LowPass(double hz) : a(1 - std::exp(-kTau * hz / kRate)) {}
    float Process(float x) {
        y += a * (x - y);
        return static_cast<float>(y);
    }

private:
    double a;
    double y = 0;
};

// A note's loudness: linear attack, exponential decay (time constant; 0 holds), linear release
// ending with the note. Seconds; an attack or release of 0 is a hard edge.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

// The sum of amplitude * sin(k * x) over the partials (k from 1), given cos(x) and sin(x), by the
// recurrence sin((k + 1)x) = 2 cos(x) sin(kx) - sin((k - 1)x): one sine per sample, not per partial.
template <class List>
double Partials(double c, double s, const List& amplitudes) {
    double v = 0, prev = 0, cur = s;
    for (float a : amplitudes) {
        v += a * cur;
        const double next = 2 * c * cur - prev;
        prev = cur;
        cur = next;
    }
    return v;
}

// Adds a harmonic tone starting at `start` for `length` seconds: `partials[k]` is the amplitude of
// harmonic k + 1. Samples past the end wrap to the start, so a loop's last notes ring into its
// first bar and the loop joins seamlessly.
void AddTone(Samples& out, double start, double length, double hz, std::initializer_list<float> partials,
             double gain, const Envelope& env) {
    const long n = static_cast<long>(out.size());
    const long first = std::lround(start * kRate);
    const long count = std::lround(length * kRate);
    const double w = kTau * hz / kRate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double decayStep = env.decay > 0 ? std::exp(-1.0 / (env.decay * kRate)) : 1.0;
    const double perAttack = env.attack > 0 ? 1 / env.attack : 0;
    const double perRelease = env.release > 0 ? 1 / env.release : 0;
    double c = 1, s = 0;  // the phase as a unit phasor: cheaper than a sine per sample and partial
    double decay = 1;
    size_t at = static_cast<size_t>((first % n + n) % n);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double e = decay;
        if (perAttack > 0) e *= std::min(1.0, t * perAttack);
        if (perRelease > 0) e *= std::min(1.0, (length - t) * perRelease);
        out[at] += static_cast<float>(gain * e * Partials(c, s, partials));
        if (++at == static_cast<size_t>(n)) at = 0;
        const double nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
        decay *= decayStep;
    }
}

// Raised-cosine fades at both ends (seconds).
void Fade(Samples& out, double in, double outSeconds) {
    const size_t n = out.size();
    const size_t a = std::min(n, static_cast<size_t>(in * kRate));
    const size_t b = std::min(n, static_cast<size_t>(outSeconds * kRate));
    for (size_t i = 0; i < a; ++i) out[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kTau * 0.5 * i / a));
    for (size_t i = 0; i < b; ++i)
        out[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kTau * 0.5 * i / b));
}

void Normalize(Samples& out, float peak) {
    float max = 0;
    for (float s : out) max = std::max(max, std::fabs(s));
    if (max <= 0) return;
    const float scale = peak / max;
    for (float& s : out) s *= scale;
}

// Soft saturation, rescaled so full scale stays full scale.
void Drive(Samples& out, float amount) {
    const float norm = std::tanh(amount);
    for (float& s : out) s = std::tanh(amount * s) / norm;
}

// Band-passed noise whose centre follows `hz(t)` (retuned every few samples: smooth and cheap) and
// whose loudness follows `level(t)`, added into `out`.
template <class Hz, class Level>
void AddSweptNoise(Samples& out, Lcg& rng, double q, Hz hz, Level level) {
    BandPass bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) bp.Tune(hz(t), q);
        out[i] += static_cast<float>(level(t)) * bp.Process(rng.Next());
    }
}

// ---------------------------------------------------------------------------------------------
// The clips

// A four-cylinder near 1500 rpm: 50 firing pulses a second over the firing order's harmonics, with
// half orders for the cylinders' unevenness. Every component repeats a whole number of times in the
// loop, so it joins seamlessly.
Samples EngineLoop() {
    Samples out = Silence(1.0);
    const double firing = 50;
    AddTone(out, 0, 1.0, firing / 2,
            {0.25f, 0.6f, 0.3f, 0.5f, 0.15f, 0.35f, 0.1f, 0.22f, 0.06f, 0.14f, 0.04f, 0.08f}, 0.5,
            Envelope{0, 0, 0});
    // Each firing: an exhaust bark (two damped resonances and a breath of noise), a little uneven.
    const long n = static_cast<long>(out.size());
    const size_t pulseLength = kRate / 40;
    std::vector<double> bark(pulseLength), breathLevel(pulseLength);
    for (size_t i = 0; i < pulseLength; ++i) {
        const double t = static_cast<double>(i) / kRate;
        bark[i] = std::exp(-t / 0.004) * std::sin(kTau * 190 * t) +
                  0.5 * std::exp(-t / 0.0025) * std::sin(kTau * 520 * t);
        breathLevel[i] = 0.35 * std::exp(-t / 0.0015);
    }
    Lcg rng(0x5eed01);
    for (int k = 0; k < static_cast<int>(firing); ++k) {
        const long at = std::lround(k * kRate / firing);
        const double strength = 1.0 + 0.18 * rng.Next();
        LowPass breath(1800);
        for (size_t i = 0; i < pulseLength; ++i) {
            const double v = bark[i] + breathLevel[i] * breath.Process(rng.Next());
            out[static_cast<size_t>((at + static_cast<long>(i)) % n)] +=
                static_cast<float>(0.9 * strength * v);
        }
    }
    Drive(out, 1.6f);
    // Start where the wave crosses zero upwards, so the first play does not begin with a step.
    size_t best = 0;
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] <= 0 && out[i + 1] > 0 && std::fabs(out[i]) < std::fabs(out[best])) best = i;
    std::rotate(out.begin(), out.begin() + static_cast<long>(best), out.end());
    Normalize(out, 0.8f);
    return out;
}

// Four bars at 120 bpm over C, G, Am, F: a plucked bass, a soft chord pad and a short melody. Every
// note ends by the loop's end, so it starts and ends in silence.
Samples MusicLoop() {
    constexpr double beat = 0.5;
    Samples out = Silence(16 * beat);
    const int roots[4] = {36, 43, 45, 41};
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    const int bassSteps[4] = {0, 12, 0, 7};
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beat;
        for (int b = 0; b < 4; ++b)
            AddTone(out, barStart + b * beat, beat * 0.9, MidiHz(roots[bar] + bassSteps[b]),
                    {1, 0.5f, 0.25f, 0.12f}, 0.35, Envelope{0.006, 0.25, 0.03});
        for (int note : chords[bar])
            AddTone(out, barStart, 4 * beat, MidiHz(note), {1, 0.15f}, 0.07, Envelope{0.15, 0, 0.3});
    }
    struct Note {
        int midi;
        double start, beats;
    };
    const Note melody[] = {{76, 0, 1},  {79, 1, 0.5},  {81, 1.5, 0.5},  {79, 2, 1},   {76, 3, 1},
                           {74, 4, 1},  {76, 5, 0.5},  {74, 5.5, 0.5},  {71, 6, 1},   {74, 7, 1},
                           {72, 8, 1},  {76, 9, 0.5},  {81, 9.5, 0.5},  {79, 10, 1},  {76, 11, 1},
                           {77, 12, 1}, {76, 13, 0.5}, {74, 13.5, 0.5}, {72, 14, 1.5}};
    for (const Note& m : melody)
        AddTone(out, m.start * beat, m.beats * beat - 0.02, MidiHz(m.midi), {1, 0.25f, 0.1f}, 0.3,
                Envelope{0.01, 0.6, 0.05});
    Normalize(out, 0.7f);
    return out;
}

Samples Click() {
    Samples out = Silence(0.04);
    AddTone(out, 0, 0.04, 1900, {1, 0, 0.3f}, 0.6, Envelope{0.0005, 0.006, 0.005});
    Lcg rng(0xc11c);
    BandPass bp;
    bp.Tune(4000, 1.5);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += static_cast<float>(0.5 * std::exp(-static_cast<double>(i) / (0.002 * kRate))) *
                  bp.Process(rng.Next());
    Fade(out, 0.0005, 0.005);
    Normalize(out, 0.6f);
    return out;
}

// A crash: a pitch-dropping thump, a burst of broadband noise with a crunchy band in it, struck
// metal and a scatter of debris ticks.
Samples Crash() {
    Samples out = Silence(1.2);
    Lcg rng(0xc4a5);
    LowPass body(2500);
    BandPass crunch;
    crunch.Tune(900, 1.2);
    // Decays as per-sample factors: an exp per sample and component would dominate the clip's cost.
    auto factor = [](double tau) { return std::exp(-1.0 / (tau * kRate)); };
    const double fast = factor(0.12), slow = factor(0.4), thumpFade = factor(0.18), gritFade = factor(0.08);
    double fastLevel = 1, slowLevel = 0.25, thumpLevel = 1, gritLevel = 1;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTau * (38 + 82 * fastLevel) / kRate;  // the thump drops in pitch with the burst
        const double thump = std::min(1.0, t / 0.002) * thumpLevel * std::sin(phase);
        const float noise = rng.Next();
        const double burst = (fastLevel + slowLevel) * body.Process(noise);
        const double grit = gritLevel * crunch.Process(noise);
        out[i] += static_cast<float>(0.9 * thump + 0.7 * burst + 0.9 * grit);
        fastLevel *= fast;
        slowLevel *= slow;
        thumpLevel *= thumpFade;
        gritLevel *= gritFade;
    }
    AddTone(out, 0, 1.0, 437, {1}, 0.12, Envelope{0.001, 0.25, 0.05});
    AddTone(out, 0, 0.8, 1173, {1}, 0.08, Envelope{0.001, 0.15, 0.05});
    AddTone(out, 0, 0.6, 2089, {1}, 0.06, Envelope{0.001, 0.1, 0.05});
    for (int k = 0; k < 14; ++k) {
        const double at = 0.05 + 0.375 * (rng.Next() + 1);
        const double hz = 3000 + 1500 * rng.Next();
        AddTone(out, at, 0.06, hz, {1, 0.4f}, 0.1 + 0.05 * rng.Next(), Envelope{0.0005, 0.01, 0.01});
    }
    Fade(out, 0.001, 0.05);
    Normalize(out, 0.85f);
    return out;
}

// Two horn notes a third apart, each harmonic-rich, driven into a brassy saturation.
Samples Horn(double seconds, double low, double high, std::initializer_list<float> partials, float drive) {
    Samples out = Silence(seconds);
    const Envelope env{0.012, 0, 0.04};
    AddTone(out, 0, seconds, low, partials, 0.5, env);
    AddTone(out, 0, seconds, high, partials, 0.45, env);
    Drive(out, drive);
    Fade(out, 0.003, 0.003);
    Normalize(out, 0.8f);
    return out;
}

Samples TrafficHornA() {
    return Horn(0.5, 370, 466, {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.14f, 0.12f}, 1.8f);
}
Samples TrafficHornB() {
    return Horn(0.5, 311, 370, {1, 0, 0.33f, 0, 0.2f, 0, 0.14f}, 2.5f);
}
Samples PlayerHorn() {
    return Horn(0.6, 440, 554, {1, 0.45f, 0.3f, 0.22f, 0.15f, 0.1f}, 2.0f);
}

// Metal on metal: noise through a few narrow, inharmonic resonances, its grain coming and going.
Samples Scrape() {
    Samples out = Silence(0.4);
    Lcg rng(0x5c4a9e);
    LowPass grain(60);
    struct Ring {
        BandPass bp;
        double gain;
    };
    Ring rings[3];
    const double hz[3] = {2150, 3370, 4810};
    const double gains[3] = {1.0, 0.8, 0.6};
    for (int r = 0; r < 3; ++r) {
        rings[r].bp.Tune(hz[r], 25);
        rings[r].gain = gains[r];
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const double g = 0.3 + 4 * std::fabs(grain.Process(rng.Next()));
        const float excite = static_cast<float>(g) * rng.Next();
        double v = 0.05 * excite;
        for (Ring& r : rings) v += r.gain * r.bp.Process(excite);
        out[i] = static_cast<float>(v);
    }
    Fade(out, 0.008, 0.08);
    Normalize(out, 0.7f);
    return out;
}

// The boost: a band of noise sweeping up, swelling then dying away, over a rising low tone.
Samples BoostWhoosh() {
    Samples out = Silence(1.0);
    Lcg rng(0xb0057);
    auto level = [](double t) { return t < 0.3 ? (t / 0.3) * (t / 0.3) : std::exp(-(t - 0.3) / 0.35); };
    AddSweptNoise(
        out, rng, 2.5, [](double t) { return 300 * std::pow(2500.0 / 300, std::min(t, 0.8) / 0.8); }, level);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTau * (90 + 90 * t) / kRate;
        out[i] += static_cast<float>(0.3 * level(t) * std::sin(phase));
    }
    Fade(out, 0.005, 0.03);
    Normalize(out, 0.8f);
    return out;
}

// A car flashing past: a band of noise falling in pitch, quick to swell and quick to go.
Samples PassWhoosh() {
    Samples out = Silence(0.5);
    Lcg rng(0xcc);
    AddSweptNoise(
        out, rng, 1.8, [](double t) { return 2200 * std::pow(450.0 / 2200, t / 0.5); },
        [](double t) { return t < 0.2 ? (t / 0.2) * (t / 0.2) : std::exp(-(t - 0.2) / 0.09); });
    Fade(out, 0.005, 0.03);
    Normalize(out, 0.75f);
    return out;
}

// A wail rising from 600 Hz to 1300 Hz and back every two seconds. Its phase is the exact integral
// of that frequency and the mean frequency makes whole cycles in the loop, so the loop is seamless.
Samples Siren() {
    constexpr double period = 2.0, mean = 950, swing = 350;
    Samples out = Silence(period);
    const float partials[] = {1, 0.3f, 0.25f, 0, 0.1f};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cycles = mean * t - swing * period / kTau * std::sin(kTau * t / period);
        // Reduced to one cycle first: the trigonometry is cheaper and as exact on a small argument.
        const double phase = kTau * (cycles - std::floor(cycles));
        out[i] = static_cast<float>(Partials(std::cos(phase), std::sin(phase), partials));
    }
    Drive(out, 1.3f);
    Normalize(out, 0.8f);
    return out;
}

std::shared_ptr<engine::AudioClip> MakeClip(std::string name, Samples samples) {
    auto clip = std::make_shared<engine::AudioClip>(std::move(name));
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->samples = std::move(samples);
    return clip;
}

struct Recipe {
    const char* name;
    Samples (*make)();
    double seconds;  // the length `make` gives, for the silent twin
};

constexpr Recipe kRecipes[] = {
    {"engine", EngineLoop, 1.0},
    {"BGM0", MusicLoop, 8.0},
    {"click", Click, 0.04},
    {"Collsion", Crash, 1.2},
    {"medium_horn_0", TrafficHornA, 0.5},
    {"medium_horn_1", TrafficHornB, 0.5},
    {"ZQ", Scrape, 0.4},
    {"Car_Horn2", PlayerHorn, 0.6},
    {"dq", BoostWhoosh, 1.0},
    {"CC", PassWhoosh, 0.5},
    {"siren", Siren, 2.0},
};

}  // namespace

void RegisterSounds(bool heard) {
    for (const Recipe& r : kRecipes)
        engine::Resources::Register(std::string("Audio/") + r.name, [r, heard] {
            return MakeClip(r.name, heard ? r.make() : Silence(r.seconds));
        });
}

}  // namespace content
