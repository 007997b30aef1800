#pragma once
// Header-only test support (tests/support/): include it from any suite; it needs only engine_core.
//
// Reading a drawn frame: a picture read back from a window, its pixels as 0..255 colours, and a
// colour comparison with a tolerance that says what it got when it fails.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Color.h"

namespace testsupport {

// One pixel, each channel 0..255.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A colour as the bytes an 8-bit framebuffer stores for it (rounded to nearest).
inline Rgb Bytes(const engine::Color& c) {
    auto to = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {to(c.r), to(c.g), to(c.b)};
}

// A picture read back from the window: RGBA bytes, rows top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Whether every channel of `got` is within `tolerance` of `want`.
inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", " << want.g
           << ", " << want.b << ") within " << tolerance;
}

}  // namespace testsupport
