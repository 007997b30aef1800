/*
 * Converts between window pixels and canvas units, and keeps the list of active canvases. Every
 * conversion derives its scale afresh from the current window size and a match value, so nothing
 * needs updating after a resize. The static versions take the match as an argument and share one
 * warning flag, while the members use the canvas's own match and flag.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {

// Non-owning pointers in activation order; deactivation and the destructor both remove them, so
// none outlives its canvas.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool staticReported = false;  // bad data seen by a conversion made without a canvas
StaticReset resetStaticReported([] { staticReported = false; });

// The window size in pixels; a window of no size would make every widget infinite or NaN.
Vector2 WindowPixels(bool& reported) {
    const ScreenState& s = Engine::Get().screen;
    if (s.width > 0 && s.height > 0) return {static_cast<float>(s.width), static_cast<float>(s.height)};
    // The flag also covers ValidMatch's warning: whichever problem comes first is logged, and the
    // other then stays silent.
    if (!reported) {
        reported = true;
        Log::Warning("ui", "window size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                               " has no area; widgets use the 1280x720 reference");
    }
    return {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
}

float ValidMatch(float match, bool& reported) {
    if (match >= 0.0f && match <= 1.0f) return match;
    // NaN fails both comparisons above and would pass through clamp unchanged, so it gets the
    // default; 1.5 becomes 1.
    const float safe = std::isnan(match) ? Canvas::kDefaultMatch : std::clamp(match, 0.0f, 1.0f);
    if (!reported) {
        reported = true;
        Log::Warning("ui", "canvas match " + std::to_string(match) + " is outside 0..1; using " +
                               std::to_string(safe));
    }
    return safe;
}

float ScaleFor(float match, bool& reported) {
    const Vector2 window = WindowPixels(reported);
    const float m = ValidMatch(match, reported);
    const float logWidth = std::log2(window.x / Canvas::kReferenceWidth);
    const float logHeight = std::log2(window.y / Canvas::kReferenceHeight);
    // Blending logarithms makes doubling and halving cancel out: 2560x360 at match 0.5 gives logs
    // 1 and -1, so scale 1, where averaging the ratios 2 and 0.5 would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

Vector2 ToCanvas(const Vector2& pixels, float match, bool& reported) {
    const float scale = ScaleFor(match, reported);
    // Y flips because the two spaces count from opposite edges: in a 2560x1440 window at scale 2,
    // pixel (200, 40) becomes (100, 700). The flip happens in pixels, before dividing; ToScreen
    // reverses it.
    return {pixels.x / scale, (WindowPixels(reported).y - pixels.y) / scale};
}

Vector2 ToScreen(const Vector2& canvasPoint, float match, bool& reported) {
    const float scale = ScaleFor(match, reported);
    return {canvasPoint.x * scale, WindowPixels(reported).y - canvasPoint.y * scale};
}

}  // namespace

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

float Canvas::ScaleFactorFor(float match) {
    return ScaleFor(match, staticReported);
}
Vector2 Canvas::SizeFor(float match) {
    const Vector2 window = WindowPixels(staticReported);
    const float scale = ScaleFor(match, staticReported);
    // At match 0 the width stays 1280 and the height follows the window: 1920x1440 gives scale 1.5
    // and size 1280x960.
    return {window.x / scale, window.y / scale};
}
Vector2 Canvas::ScreenToCanvas(const Vector2& pixels, float match) {
    return ToCanvas(pixels, match, staticReported);
}
Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint, float match) {
    return ToScreen(canvasPoint, match, staticReported);
}

float Canvas::scaleFactor() const {
    return ScaleFor(matchWidthOrHeight, badDataReported);
}

Vector2 Canvas::size() const {
    const Vector2 window = WindowPixels(badDataReported);
    const float scale = scaleFactor();
    return {window.x / scale, window.y / scale};
}

Rect Canvas::rect() const {
    const Vector2 s = size();
    return {0, 0, s.x, s.y};
}

Vector2 Canvas::ScreenToCanvas(const Vector2& pixels) const {
    return ToCanvas(pixels, matchWidthOrHeight, badDataReported);
}
Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint) const {
    return ToScreen(canvasPoint, matchWidthOrHeight, badDataReported);
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Doesn't stop at the first canvas: each one found higher up replaces the last, so nested
    // canvases yield the topmost. Null when there is none.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::NearestOf(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

// This is the live list itself, so activating or deactivating a canvas while iterating over it
// invalidates the iterators.
const std::vector<Canvas*>& Canvas::live() {
    return Registry();
}

bool Canvas::isRoot() const {
    return RootOf(gameObject()) == this;
}

void Canvas::OnComponentActivated() {
    auto& canvases = Registry();
    // A repeated activation keeps the existing entry and its position, so no canvas is listed
    // twice.
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.push_back(this);
}

void Canvas::OnComponentDeactivated() {
    std::erase(Registry(), this);
}

}  // namespace engine
