/*
 * Expands one 32-bit seed into four words of state, which each draw then steps. Integer and float
 * ranges are both made from those 32-bit draws. The static calls share the engine's one generator,
 * so the order of calls decides who gets which roll.
 */
#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

static std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

void Rng::Seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& v : s) v = SplitMix(x);
    // Stepping only shifts, rotates and xors, so an all-zero state would stay zero and give 0 for
    // ever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

static inline std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t Rng::NextU32() {
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow an int: -2^31 to 2^31 - 1 gives 4294967295.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // For a span of 6 the limit is 4294967292: the top four draws are redrawn, and each remainder
    // keeps 715827882 draws.
    std::uint32_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Rng::Value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Rng::Range(float min, float max) {
    // Rounding in min + (max - min) can land just outside the range; both ends stay reachable.
    float r = min + (max - min) * Value();
    return min <= max ? std::clamp(r, min, max) : std::clamp(r, max, min);
}

Rng& Random::generator() {
    return Engine::Get().random;
}
void Random::InitState(std::uint32_t seed) {
    generator().Seed(seed);
}
int Random::Range(int min, int max) {
    return generator().Range(min, max);
}
float Random::Range(float min, float max) {
    return generator().Range(min, max);
}
float Random::value() {
    return generator().Value();
}

}  // namespace engine
