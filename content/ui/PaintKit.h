#pragma once
// The small colour and shape helpers every picture drawn in code uses.

#include <cmath>
#include <vector>

#include "content/ui/PictureCanvas.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace content::ui {

inline constexpr float kPi = 3.14159265f;

inline engine::Color Rgba(int r, int g, int b, int a = 255) {
    return engine::Color::FromBytes(r, g, b, a);
}

inline engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A top-to-bottom gradient from `top` at y0 to `bottom` at y1.
inline Paint Vertical(float y0, const engine::Color& top, float y1, const engine::Color& bottom) {
    return Paint::Linear({0, y0}, top, {0, y1}, bottom);
}

// A five-pointed star centred on (cx, cy), its first point up.
inline std::vector<engine::Vector2> Star(float cx, float cy, float outer, float inner) {
    std::vector<engine::Vector2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 ? inner : outer;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

}  // namespace content::ui
