/*
 * Turns anchor, pivot and size settings into rectangles in canvas units. WorldRect collects the
 * RectTransforms from the widget up to the root canvas, then applies FrameIn from the outermost
 * down, starting at CanvasFrame. Layout works on unscaled rects; scale builds up beside them in
 * each frame and reaches the edges only in World.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::LocalRect(const Rect& parentRect) const {
    const float boxLeft = parentRect.x + anchorMin.x * parentRect.width;
    const float boxBottom = parentRect.y + anchorMin.y * parentRect.height;
    const float boxWidth = (anchorMax.x - anchorMin.x) * parentRect.width;
    const float boxHeight = (anchorMax.y - anchorMin.y) * parentRect.height;
    const float width = boxWidth + sizeDelta.x;
    const float height = boxHeight + sizeDelta.y;
    // The pivot is placed first and the rect hung around it. With a parent at 0 and 200 wide,
    // anchors 0 to 1, pivot 0.5, sizeDelta -20 and no anchoredPosition, the width is 180, the
    // pivot 100 and the left edge 10.
    const float pivotX = boxLeft + boxWidth * pivot.x + anchoredPosition.x;
    const float pivotY = boxBottom + boxHeight * pivot.y + anchoredPosition.y;
    return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

Rect RectTransform::Frame::World() const {
    float x0 = origin.x + scale.x * local.x;
    float x1 = origin.x + scale.x * local.xMax();
    float y0 = origin.y + scale.y * local.y;
    float y1 = origin.y + scale.y * local.yMax();
    // A negative scale mirrors the rect; keep the edges ordered so Contains still works.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform::Frame RectTransform::CanvasFrame(const Vector2& canvasSize) {
    return Frame{Rect{0, 0, canvasSize.x, canvasSize.y}, {0, 0}, {1, 1}};
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    Frame f;
    f.local = LocalRect(parent.local);
    const Vector3& s = transform().localScale;
    // Under an unscaled parent at origin 0, a pivot at 50 with scale 2 gives origin -50, so layout
    // point 50 still maps to 50.
    const Vector2 pivotPoint{f.local.x + pivot.x * f.local.width, f.local.y + pivot.y * f.local.height};
    // Scaling about the pivot: layout point p maps to parent space as pivot + s * (p - pivot).
    f.origin = {parent.origin.x + parent.scale.x * pivotPoint.x * (1 - s.x),
                parent.origin.y + parent.scale.y * pivotPoint.y * (1 - s.y)};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

Rect RectTransform::WorldRect() const {
    const GameObject& self = gameObject();
    const Canvas* root = Canvas::RootOf(self);
    const Vector2 canvasSize = root ? root->size() : Canvas::SizeFor(Canvas::kDefaultMatch);
    const GameObject* rootObject = root ? &root->gameObject() : nullptr;
    if (&self == rootObject) return Rect{0, 0, canvasSize.x, canvasSize.y};

    std::vector<const RectTransform*> chain;
    for (const Transform* t = &self.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (&go == rootObject) break;
        // An ancestor without a RectTransform is skipped, so its localScale does not reach the
        // widget either.
        if (const RectTransform* rt = go.GetComponent<RectTransform>()) chain.push_back(rt);
    }
    Frame frame = CanvasFrame(canvasSize);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = (*it)->FrameIn(frame);
    return frame.World();
}

}  // namespace engine
