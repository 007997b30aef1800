#pragma once
// The immediate-mode interface layer: pictures and unlabelled press areas asked for anew every
// frame, in window pixels, drawn above every widget.
//
// Use, from a behaviour:
//     void OnGUI() override {
//         const engine::Rect r{20, 10, 96, 96};          // x, y of the top-left corner, size
//         if (engine::GUI::Button(r)) OpenTheStorePage();  // true in the pass a press completes in r
//         engine::GUI::DrawTexture(r, *picture);
//     }
//
// Contract:
// - Coordinates: window pixels, origin at the top-left corner, y growing downwards; a Rect's `x`, `y`
//   are its top-left corner here (not the widgets' bottom-left canvas units). engine::Screen gives
//   the window's size. Rects are half-open, like the widgets' (see Rect::Contains).
// - The pass: once a frame, after every LateUpdate, the ImmediateGui system (engine/ui/ImmediateGui.h)
//   calls OnGUI on every active, enabled, started behaviour in the engine's behaviour order. These
//   calls mean something only inside that pass; outside it they do nothing (said once in the log).
//   Without an ImmediateGui system there is no pass.
// - DrawTexture draws the whole picture stretched over the rect, untinted, blended by its alpha, in
//   call order (later on top), above the widgets. The pixels are copied when first drawn and again
//   whenever the picture's `version` changes (Picture::Touch), its size or its byte buffer does;
//   the picture need only live until the call returns. An invalid picture draws nothing.
// - Button registers a press area for the next frames' input and returns true in the pass that
//   follows a completed press (down, then up) of a pointer (mouse or finger) that went down and came
//   up inside the rect. A press that goes down inside any area of the last pass is the immediate
//   layer's: its down, drags and up never reach the widgets below. Of the areas holding the down
//   point, the first Button called in the pass owns the press (as the first control to see a press
//   takes it): later ones containing it return false for it. Press areas of zero size take nothing.
// Main thread only.

#include "engine/core/Picture.h"
#include "engine/ui/Rect.h"

namespace engine {

class GUI {
public:
    GUI() = delete;

    // Draws `picture` over `screenPixels`.
    static void DrawTexture(Rect screenPixels, const Picture& picture);
    // An unlabelled press area over `screenPixels`; true when a press completed inside it.
    static bool Button(Rect screenPixels);
    // Whether an OnGUI pass is running now.
    static bool inPass();
};

}  // namespace engine
