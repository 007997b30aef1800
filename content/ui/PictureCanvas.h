#pragma once
// A small RGBA drawing surface for the pictures the content draws in code (icons, map cards,
// banners). Shapes are filled with anti-aliased edges: each pixel takes the part of the shape that
// covers it (from the signed distance of the pixel centre to the outline, over one pixel), and is
// blended over what is already there.
//
// Coordinates are pixels, origin top-left, y down, matching the picture's rows (top first). Colours
// are straight (not premultiplied) 0..1; the surface keeps them premultiplied while drawing so that
// soft edges over transparency stay the right colour.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Picture.h"
#include "engine/core/Vector3.h"

namespace content::ui {

// What a shape is filled with: one colour, or a linear gradient from `from` (colour `a`) to `to`
// (colour `b`), clamped beyond both ends.
struct Paint {
    engine::Color a = engine::Color::white();
    engine::Color b = engine::Color::white();
    engine::Vector2 from{0, 0}, to{0, 0};
    bool gradient = false;

    Paint() = default;
    Paint(const engine::Color& c) : a(c), b(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(engine::Vector2 p0, const engine::Color& c0, engine::Vector2 p1,
                        const engine::Color& c1);
    // The paint's colour at a point.
    engine::Color At(float x, float y) const;
};

class PictureCanvas {
public:
    PictureCanvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }

    // Paints every pixel (a background); ignores what was there.
    void Fill(const Paint& paint);
    // Shapes, blended over the picture.
    void Circle(float cx, float cy, float radius, const Paint& paint);
    // A circle's outline band from `inner` to `outer` radius.
    void Ring(float cx, float cy, float inner, float outer, const Paint& paint);
    // An axis-aligned rectangle (x0, y0) to (x1, y1) with corners rounded by `radius`.
    void RoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
    // A simple polygon (even-odd filled), corners in order either way round.
    void Polygon(const std::vector<engine::Vector2>& points, const Paint& paint);
    // A stroke of `width` from a to b with round ends.
    void Line(engine::Vector2 a, engine::Vector2 b, float width, const Paint& paint);
    // An ellipse with radii rx, ry (soft edge approximated; fine for glows and shadows).
    void Ellipse(float cx, float cy, float rx, float ry, const Paint& paint);

    // Straight RGBA bytes, rows top first, as a picture resource named `name`.
    std::shared_ptr<engine::Picture> ToPicture(const std::string& name) const;
    // The straight colour of one pixel (tests, and pictures drawn from other pictures).
    engine::Color PixelAt(int x, int y) const;

private:
    // Blends `paint` over every pixel of the box whose centre has coverage from `distance` (signed
    // pixels to the outline, negative inside).
    template <class Distance>
    void Shape(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance);

    int w = 0, h = 0;
    std::vector<engine::Color> px;  // premultiplied
};

}  // namespace content::ui
