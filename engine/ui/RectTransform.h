#pragma once
// Where a widget sits: the anchor/pivot layout of a rectangle inside its parent's rectangle.
//
// Contract:
// - The anchors pick a box inside the parent rect (anchorMin..anchorMax as fractions of it). The
//   widget's size is that box plus `sizeDelta`; its pivot lands `anchoredPosition` away from the
//   point of the box the pivot names. Equal anchors give a fixed-size widget pinned to one point;
//   anchors 0..1 with sizeDelta 0 fill the parent.
// - The parent rect is that of the nearest ancestor with a RectTransform; a widget with none above
//   it, or right under the canvas object, lays out against the canvas area. The object that holds
//   the outermost canvas is the canvas area itself: its own fields and scale are not used.
// - The object's transform().localScale (x, y) scales the widget and everything under it about the
//   pivot. Rotation is not applied to layout: rects stay axis-aligned and hits ignore it (a Simple
//   image alone draws turned, see UiDrawListBuilder). A negative scale
//   mirrors the rect (it stays hittable); a scale of 0 leaves a rect of no size that takes no hit.
// - transform().localPosition is not used by widgets: anchoredPosition places them.
// - Canvas units throughout (see Canvas).

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rect, lower-left corner of the anchor box
    Vector2 anchorMax{0.5f, 0.5f};  // 0..1 of the parent rect, upper-right corner of the anchor box
    Vector2 pivot{0.5f, 0.5f};      // 0..1 of the widget's own rect: the point placed and scaled about
    Vector2 anchoredPosition;       // canvas units from the anchor point to the pivot
    Vector2 sizeDelta{100, 100};    // canvas units added to the anchor box's size

    // The widget's rectangle in canvas units, scale included, walking the parent chain.
    Rect WorldRect() const;
    // The widget's rectangle in its parent's layout space, before its own scale.
    Rect LocalRect(const Rect& parentRect) const;

    // Layout of a subtree in one pass. A frame maps a widget's layout space to canvas units:
    // canvas = origin + scale * layoutPoint (per axis), and `local` is its rect in that space.
    struct Frame {
        Rect local;
        Vector2 origin;
        Vector2 scale{1, 1};

        Rect World() const;
    };
    static Frame CanvasFrame(const Vector2& canvasSize);
    Frame FrameIn(const Frame& parent) const;

    // Shorthands for common layouts.
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent rect, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0) {
        SetAnchors({0, 0}, {1, 1});
        anchoredPosition = {0, 0};
        sizeDelta = {-2 * inset, -2 * inset};
    }
};

}  // namespace engine
