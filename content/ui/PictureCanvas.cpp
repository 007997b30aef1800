/*
 * Draws anti-aliased shapes into a float pixel buffer and turns the result into picture bytes.
 * Each shape method hands Shape a bounding box and a distance function; Shape converts distance to
 * coverage, asks the paint for its colour at the pixel centre and blends that over px. Call order
 * therefore sets the stacking, and Fill discards what was drawn before it. Fill and Shape weight
 * colours by alpha as they store them, and ToPicture and PixelAt divide it out again.
 */
#include "content/ui/PictureCanvas.h"

#include <algorithm>
#include <cmath>

namespace content::ui {

using engine::Color;
using engine::Vector2;

Paint Paint::Linear(Vector2 p0, const Color& c0, Vector2 p1, const Color& c1) {
    Paint p;
    p.a = c0;
    p.b = c1;
    p.from = p0;
    p.to = p1;
    p.gradient = true;
    return p;
}

Color Paint::At(float x, float y) const {
    if (!gradient) return a;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len2 = dx * dx + dy * dy;
    // Projects the point onto the axis between the two ends: from (0, 2) to (0, 117), y = 59.5
    // gives 57.5 * 115 / 13225 = 0.5. Coincident ends make len2 zero, and t = 0 then yields colour
    // a without a division by zero.
    const float t = len2 > 0 ? std::clamp(((x - from.x) * dx + (y - from.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Raising sizes to at least 1 keeps the clamps to w - 1 and h - 1 valid. px is sized from w and h,
// so they must stay declared before it.
PictureCanvas::PictureCanvas(int width, int height)
    : w(std::max(1, width)),
      h(std::max(1, height)),
      px(static_cast<size_t>(w) * static_cast<size_t>(h), Color::clear()) {}

void PictureCanvas::Fill(const Paint& paint) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = paint.At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Replaces the pixel rather than blending, so a paint with alpha 0 clears the surface.
            px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {
                c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
}

template <class Distance>
void PictureCanvas::Shape(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance) {
    // One pixel of margin for the soft edge.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    // Clipping to the surface keeps the px index in range. A shape wholly outside ends up with a
    // first index above the last, and the loops do nothing.
    const int ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The edge ramp is one pixel wide: a distance of -0.5 or less gives full coverage, 0
            // gives half, and 0.5 or more gives none.
            const float coverage = std::clamp(0.5f - distance(fx, fy), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            const Color c = paint.At(fx, fy);
            const float alpha = c.a * coverage;
            Color& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // The stored colour already carries its alpha, so only the paint is multiplied here.
            // White at alpha 0.5 over clear stores 0.5 in all four channels and reads back as
            // white.
            d.r = c.r * alpha + d.r * (1 - alpha);
            d.g = c.g * alpha + d.g * (1 - alpha);
            d.b = c.b * alpha + d.b * (1 - alpha);
            d.a = alpha + d.a * (1 - alpha);
        }
}

void PictureCanvas::Circle(float cx, float cy, float radius, const Paint& paint) {
    Shape(cx - radius, cy - radius, cx + radius, cy + radius, paint,
          [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

void PictureCanvas::Ring(float cx, float cy, float inner, float outer, const Paint& paint) {
    // Measuring from the middle of the band handles both edges with one formula: radii 10 and 14
    // give mid 12 and half 2, so radius 13 is at -1 and radius 15 at +1.
    const float mid = (inner + outer) * 0.5f, half = (outer - inner) * 0.5f;
    Shape(cx - outer, cy - outer, cx + outer, cy + outer, paint,
          [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - mid) - half; });
}

void PictureCanvas::RoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // A corner can't exceed half the shorter side: a 60 by 16 box asked for 24 gets 8. Corners
    // must come as minimum then maximum, since the clamp needs an upper bound of at least 0.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    Shape(x0, y0, x1, y1, paint, [=](float x, float y) {
        // The absolute values fold four corners into one, and q is measured from that corner's arc
        // centre. In a 20 by 10 box with r = 2, the middle has q = (-8, -3), giving -3 - 2 = -5,
        // the depth to the nearest side.
        const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void PictureCanvas::Polygon(const std::vector<Vector2>& points, const Paint& paint) {
    // Also protects points[0] and size() - 1 below from an empty list.
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Shape(x0, y0, x1, y1, paint, [&points](float x, float y) {
        // Distance to the nearest edge, negative inside by the even-odd rule.
        float best = 1e30f;
        bool inside = false;
        // j trails i and starts at the last corner, so the closing edge is included.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[j], b = points[i];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float len2 = ex * ex + ey * ey;
            const float t =
                len2 > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(x - (a.x + ex * t), y - (a.y + ey * t)));
            // A ray towards +x flips the state at each edge it crosses. Comparing both ends with
            // the same strict test skips horizontal edges, so the division never sees equal
            // heights.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * ex) inside = !inside;
        }
        return inside ? -best : best;
    });
}

void PictureCanvas::Line(Vector2 a, Vector2 b, float width, const Paint& paint) {
    const float r = width * 0.5f;
    Shape(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
          paint, [=](float x, float y) {
              const float ex = b.x - a.x, ey = b.y - a.y;
              const float len2 = ex * ex + ey * ey;
              // Clamping to the segment measures points past an end from that end, which rounds
              // the caps. If a equals b, the result is a dot of diameter `width`.
              const float t =
                  len2 > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
              return std::hypot(x - (a.x + ex * t), y - (a.y + ey * t)) - r;
          });
}

void PictureCanvas::Ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    // Both radii are divisors in the distance below.
    if (rx <= 0 || ry <= 0) return;
    Shape(cx - rx, cy - ry, cx + rx, cy + ry, paint, [=](float x, float y) {
        // The normalised radius, scaled back to pixels by the smaller radius: exact for circles,
        // close enough at the edges of the flat ellipses the pictures use.
        const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
        // With radii 14 and 6, one pixel past the long end gives (15/14 - 1) * 6, about 0.43, so
        // the edge is softer there than at the short end.
        return (k - 1) * std::min(rx, ry);
    });
}

std::shared_ptr<engine::Picture> PictureCanvas::ToPicture(const std::string& name) const {
    auto picture = std::make_shared<engine::Picture>(name, w, h);
    for (size_t i = 0; i < px.size(); ++i) {
        const Color& c = px[i];
        // A fully transparent pixel has no colour to recover; 0 avoids the division and writes
        // zero bytes.
        const float inv = c.a > 0 ? 1.0f / c.a : 0.0f;
        auto byte = [](float v) {
            // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 128.
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        picture->rgba[i * 4 + 0] = byte(c.r * inv);
        picture->rgba[i * 4 + 1] = byte(c.g * inv);
        picture->rgba[i * 4 + 2] = byte(c.b * inv);
        picture->rgba[i * 4 + 3] = byte(c.a);
    }
    return picture;
}

Color PictureCanvas::PixelAt(int x, int y) const {
    // Coordinates outside the surface read the nearest edge pixel.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const Color& c = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    const float inv = c.a > 0 ? 1.0f / c.a : 0.0f;
    return {c.r * inv, c.g * inv, c.b * inv, c.a};
}

}  // namespace content::ui
