#pragma once
// Frames per second, counted where a frame is really finished: at the buffer swap. The figure is
// the frames of the last whole half-second window, so it reads steadily; the frame time is the
// mean over that window. Drawn at the bottom centre through the UI draw list only while enabled (F3, --fps).

#include <string>

#include "engine/ui/UiDrawList.h"

namespace engine {

class FpsCounter {
public:
    static constexpr double kWindowSeconds = 0.5;

    bool enabled = false;

    // Called once per swap with a monotonic clock reading in seconds.
    void FrameSwapped(double nowSeconds);
    float fps() const { return shownFps; }  // 0 until the first window has passed
    float frameMilliseconds() const { return shownMs; }
    long long frames() const { return totalFrames; }  // swaps counted since creation
    // "60 FPS 16.7 MS", or "-- FPS" before the first window has passed.
    std::string Label() const;

    // Appends the label on a dark backing at the window's top-left when enabled.
    void Draw(UiDrawList& list, float windowWidth, float windowHeight) const;

private:
    double windowStart = -1;
    int windowFrames = 0;
    long long totalFrames = 0;
    float shownFps = 0;
    float shownMs = 0;
};

}  // namespace engine
