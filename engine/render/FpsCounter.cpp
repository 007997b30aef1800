/*
 * Counts buffer swaps over a window of at least half a second and turns each finished window into
 * a rate and a mean frame time. Label and Draw read only those stored figures, so the text changes
 * once per window.
 */
#include "engine/render/FpsCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/BitmapFont.h"

namespace engine {

void FpsCounter::FrameSwapped(double nowSeconds) {
    ++totalFrames;
    // The first swap only opens the window, because a frame's duration needs two swaps.
    if (windowStart < 0) {
        windowStart = nowSeconds;
        windowFrames = 0;
        return;
    }
    ++windowFrames;
    const double elapsed = nowSeconds - windowStart;
    if (elapsed < kWindowSeconds) return;
    // 30 swaps in 0.5 s give 60 FPS and 16.7 ms. Dividing by the measured time keeps this right
    // when a slow frame overruns the window.
    shownFps = static_cast<float>(windowFrames / elapsed);
    shownMs = static_cast<float>(elapsed * 1000.0 / windowFrames);
    windowStart = nowSeconds;
    windowFrames = 0;
}

std::string FpsCounter::Label() const {
    if (shownFps <= 0) return "-- FPS";
    char text[48];
    std::snprintf(text, sizeof text, "%.0f FPS %.1f MS", static_cast<double>(shownFps),
                  static_cast<double>(shownMs));
    return text;
}

void FpsCounter::Draw(UiDrawList& list, float windowWidth, float windowHeight) const {
    if (!enabled) return;
    // Font pixels grow with the window so the label stays readable on big screens.
    const float pixel = std::max(2.0f, std::floor(windowHeight / 720.0f * 3.0f));
    const std::string text = Label();
    const float margin = 2 * pixel;
    // Each character takes a full advance: 14 characters at pixel size 3 are 14 * 6 * 3 = 252
    // wide.
    const float width = static_cast<float>(text.size() * BitmapFont::kAdvance) * pixel;
    const float height = static_cast<float>(BitmapFont::kGlyphHeight) * pixel;
    const Color back(0, 0, 0, 0.55f);
    // At the bottom centre, under the car: the corners hold the score, the mirror and the buttons.
    const float boxW = margin * 2 + width, boxH = margin * 2 + height;
    const float x0 = std::floor((windowWidth - boxW) * 0.5f), y0 = windowHeight - boxH;
    const float x1 = x0 + boxW, y1 = windowHeight;
    list.AddQuad({x0, y0, 0, 0, back}, {x1, y0, 1, 0, back}, {x1, y1, 1, 1, back}, {x0, y1, 0, 1, back});
    BitmapFont::AddText(list, text, x0 + margin, y0 + margin, pixel, Color(1.0f, 1.0f, 0.3f, 1.0f));
}

}  // namespace engine
