#pragma once
// The seedable generator of the game's dice, and the ranges the game's rules assume:
// integer ranges exclude their maximum, float ranges include it.
//
// The algorithm (xoshiro128**) is fixed, so a seed gives the same rolls on every machine.

#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(std::uint32_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextU32();
    // [min, max), or min when max <= min.
    int Range(int min, int max);
    // [min, max], both ends reachable.
    float Range(float min, float max);
    // [0, 1].
    float Value();

private:
    std::uint32_t s[4];
};

// The process generator (part of the engine's process scope).
class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static Rng& generator();
};

}  // namespace engine
