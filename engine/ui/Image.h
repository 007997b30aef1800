#pragma once
// A picture widget: a sprite from the resources, tinted, drawn whole or partly filled (gauges,
// timers).
//
// Contract:
// - `sprite` is a resource path; empty draws a plain rectangle of `color`.
// - With type Filled only `fillAmount` (0..1) of the picture is drawn, growing from `fillOrigin`
//   along `fillMethod`: Horizontal uses Left/Right, Vertical Bottom/Top (the other origins fall back
//   to Left and Bottom), Radial360 sweeps a full turn starting at the named side.
// - SetFillAmount clamps to 0..1 silently (computed ratios overshoot by rounding); NaN is bad data,
//   logged under "ui", and reads as 0.
// - Fill never changes hits: the whole rect takes them.

#include <string>

#include "engine/core/Vector3.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class FillOrigin { Bottom, Right, Top, Left };

    std::string sprite;                              // resource path; empty: a plain rectangle
    Type type = Type::Simple;                        // Filled draws only fillAmount of it
    FillMethod fillMethod = FillMethod::Horizontal;  // the direction a Filled image grows in
    FillOrigin fillOrigin = FillOrigin::Left;        // the side the fill grows from
    bool fillClockwise = true;                       // Radial360 direction
    bool preserveAspect = false;                     // fit the sprite inside the rect, no stretching
    // Shifts the picture inside a Simple image's rect, in picture widths and heights, as a
    // material's texture offset does (a growing x scrolls it left); the picture repeats, so a
    // steadily growing offset scrolls it without end (a backdrop). Filled images ignore it.
    Vector2 textureOffset{0, 0};

    // Fill.
    float fillAmount() const { return fill; }
    void SetFillAmount(float amount);

private:
    float fill = 1;  // 0..1
};

}  // namespace engine
