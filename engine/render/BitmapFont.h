#pragma once
// A tiny built-in 5x7 pixel font drawn as plain-colour quads, for tools that must show text before
// (or without) the font atlas: the frames-per-second display. Knows digits, space, '.', ':', '-' and
// the capitals A..Z; other characters draw as a blank cell.

#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class BitmapFont {
public:
    static constexpr int kGlyphWidth = 5;   // font pixels
    static constexpr int kGlyphHeight = 7;  // font pixels
    static constexpr int kAdvance = 6;      // font pixels from one character to the next

    // Appends `text` with its top-left corner at (x, y) window pixels, each font pixel `pixel`
    // window pixels square. Returns the width drawn, in window pixels.
    static float AddText(UiDrawList& list, std::string_view text, float x, float y, float pixel,
                         const Color& color);
    // Rows of the glyph top first, bit 4 the leftmost column; null for an unknown character.
    static const unsigned char* Glyph(char c);
};

}  // namespace engine
