#pragma once
// The root of a widget tree: maps window pixels to canvas units and orders canvases for drawing and
// hits.
//
// Contract:
// - Canvas units are those of a 1280x720 reference window, origin bottom-left, y up. A window of
//   another size is matched by one scale factor blended between the width and the height ratio in
//   log space (`matchWidthOrHeight` 0 follows the width, 1 the height, 0.5 weighs them equally), so
//   at 1920x1080 the canvas is still 1280x720 units, and at 1024x768 it is about 1108x831: the canvas
//   grows on the window's long side instead of stretching widgets.
// - The canvas's area, (0, 0) to size(), is the rect of its object; its own RectTransform and
//   localScale are not used (the scale factor is the canvas's scale).
// - A canvas under another canvas only sets the sort order of its subtree; sizes come from the
//   outermost canvas.
// - Higher `sortOrder` draws and takes hits on top; among equal orders the canvas that became live
//   later is on top.
// - Bad data (a window of no size, a match outside 0..1) is replaced by the reference window or the
//   nearest valid match, and logged under "ui" once per canvas (once per process for the static
//   conversions).
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;  // canvas units across the reference window
    static constexpr float kReferenceHeight = 720;  // canvas units up the reference window
    static constexpr float kDefaultMatch = 0.5f;

    int sortOrder = 0;                         // higher draws and takes hits on top
    float matchWidthOrHeight = kDefaultMatch;  // 0..1: 0 follows the window width, 1 its height

    ~Canvas() override;

    // Window pixels per canvas unit for the current window (Engine::screen).
    float scaleFactor() const;
    // The canvas area in canvas units.
    Vector2 size() const;
    Rect rect() const;

    // Conversions. Window pixels have their origin at the top-left, y down.
    Vector2 ScreenToCanvas(const Vector2& pixels) const;
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const;

    // The same conversions for a given match, for widgets that sit under no canvas.
    static float ScaleFactorFor(float match);
    static Vector2 SizeFor(float match);
    static Vector2 ScreenToCanvas(const Vector2& pixels, float match);
    static Vector2 CanvasToScreen(const Vector2& canvasPoint, float match);

    // Finding canvases.
    // The outermost canvas at or above `object`, or null.
    static Canvas* RootOf(const GameObject& object);
    // The nearest canvas at or above `object`, or null: the one whose sort order it draws in.
    static Canvas* NearestOf(const GameObject& object);
    // Canvases live in the world, in the order they became live.
    static const std::vector<Canvas*>& live();
    bool isRoot() const;

protected:
    void OnComponentActivated() override;
    void OnComponentDeactivated() override;

private:
    mutable bool badDataReported = false;  // one log line per canvas
};

}  // namespace engine
