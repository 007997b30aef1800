#pragma once
// A text label widget: the string and how it looks. The drawing layer lays it out inside the widget's
// rect; this layer only holds the data.
//
// Contract for drawing: an unknown `font` falls back to DejaVuSans, a fontSize below 1 draws as 1.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits inside its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;                              // UTF-8
    std::string font = "DejaVuSans";               // font family name
    int fontSize = 14;                             // canvas units, >= 1
    TextAnchor alignment = TextAnchor::UpperLeft;  // placement inside the rect
    bool bold = false;
};

}  // namespace engine
