#pragma once
// An axis-aligned rectangle in canvas units (origin bottom-left, y up). The immediate layer
// (engine/ui/GUI.h) reads the same struct in window pixels: `x`, `y` the top-left corner, y down.
//
// `Contains` is half-open, [x, x + width) by [y, y + height): two widgets that share an edge never
// both take a point on it, and a rectangle of zero or negative size takes no point at all.

#include "engine/core/Vector3.h"

namespace engine {

struct Rect {
    float x = 0;       // left edge
    float y = 0;       // bottom edge
    float width = 0;   // >= 0 for a laid-out widget
    float height = 0;  // >= 0 for a laid-out widget

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr bool operator==(const Rect& o) const = default;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }

    constexpr bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

}  // namespace engine
