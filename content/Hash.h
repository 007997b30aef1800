#pragma once
// A small deterministic hash for generated content (scenery along a road, windows of a skyline):
// every place differs from its neighbours but never changes between runs or machines.

namespace content {

// A value in 0..1 for the pair (a, b).
inline float Hash01(int a, int b) {
    unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace content
