#pragma once
// Turns the live widget trees into the frame's UiDrawList: quads for images, glyph quads for texts,
// the open dropdown lists on top.
//
// Contract:
// - Order is the hit test's (see EventSystem): canvases by sortOrder, ties in Canvas::live() order,
//   each tree depth-first (a child over its parent, a later sibling over an earlier one and all its
//   children); a canvas nested in another sets its subtree's order. So the last thing drawn at a point
//   is the widget that takes a press there. An open dropdown list draws after everything else of its
//   root canvas's tree that shares its sort order, exactly where the EventSystem hits it.
// - Drawn: every live, enabled Graphic whose object is active in the hierarchy and has a rect (a
//   RectTransform, or the canvas object itself) of positive size. Zero scale, zero size, inactive or
//   disabled draw nothing.
// - Image colour is `color` times the state tint when the image is a Selectable's targetGraphic:
//   normal 1, highlighted 1.08 (rgb, capped at 1), pressed 0.78 (rgb), not interactable 0.5 on rgb and
//   alpha (greyed and see-through). A sprite the image source does not know draws plain colour.
//   Filled images cut the quad and its uvs; Radial360 is a fan of kRadialSlices per full turn
//   (plus the rect's corners, so a full fill covers the rect exactly) starting at the origin side.
//   preserveAspect fits the sprite's aspect inside the rect, centred, when the sprite is known.
//   A Simple image's textureOffset (its fractional part; not finite reads as 0) shifts the picture
//   as a material's texture offset does: the rect point at fraction (s, t) from its bottom-left shows
//   the picture at ((s + x) mod 1, (t + y) mod 1), v measured up, so the picture repeats and a
//   growing x scrolls it left. The seams split the quad into up to four, since the renderer clamps
//   textures. Filled images ignore the offset.
// - A Simple image turns with its own transform's z rotation (degrees, counterclockwise on screen)
//   about its pivot, so a needle or a steering wheel shows its angle. Only the image itself turns:
//   its rect, its children and its hits stay axis-aligned (see RectTransform).
// - Text is laid out at fontSize times the canvas scale factor in whole pixels, wrapped at spaces
//   when a line is wider than the rect (a single word wider than the rect overflows it), '\n' breaks
//   lines, and the block is placed by `alignment`. One quad per glyph with ink. A font that cannot
//   be read skips its texts (FontAtlas logs it once). A Text whose string, font, size, alignment and
//   screen rect are as last frame reuses last frame's glyph quads (its colour may change); layouts
//   of texts not drawn in a frame are dropped.
// Main thread only; no GL.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImages.h"

namespace engine {

class Canvas;
class Dropdown;
class Graphic;
class Image;
class Selectable;

class UiDrawListBuilder {
public:
    // State tints (see the contract).
    static constexpr float kHighlightedTint = 1.08f;
    static constexpr float kPressedTint = 0.78f;
    static constexpr float kDisabledTint = 0.5f;
    static constexpr int kRadialSlices = 36;  // fan triangles per full turn, 10 degrees each

    // Open dropdown lists.
    Color listRowColor{0.96f, 0.96f, 0.96f, 1};        // a row's background
    Color listCurrentRowColor{0.75f, 0.85f, 1.0f, 1};  // the row of the current value
    Color listTextColor{0.1f, 0.1f, 0.1f, 1};          // labels when the dropdown has no caption
    float listTextPadding = 10;                        // canvas units left of a row's label

    explicit UiDrawListBuilder(UiImages& imageSource) : images(&imageSource) {}

    // Replaces `out` with this frame's widgets.
    void Build(UiDrawList& out);

    // The multiplier a selectable's state puts on its target graphic's colour.
    static Color StateTint(const Selectable& selectable);

private:
    struct Item {
        int order = 0;               // canvas sort order
        long seq = 0;                // depth-first position; later is on top
        Canvas* canvas = nullptr;    // the root canvas: its units and scale
        Graphic* graphic = nullptr;  // a widget's graphic, or
        Dropdown* list = nullptr;    // an open dropdown's option list
        Rect rect;                   // canvas units
        Vector2 pivot;               // canvas units: the point a turned image turns about
        float turnDegrees = 0;       // the image's own z rotation, counterclockwise
    };
    // A rotation of quad corners about a point, canvas units.
    struct Turn {
        Vector2 centre;
        float cos = 1, sin = 0;
    };
    class Walk;

    void DrawImage(const Item& item, const Image& image, Color color, UiDrawList& out);
    void DrawFilled(const Canvas& canvas, const Rect& rect, const Image& image, const std::string& key,
                    Color color, UiDrawList& out);
    void DrawOffset(const Canvas& canvas, const Rect& rect, Vector2 offset, const std::string& key,
                    Color color, const Turn& turn, UiDrawList& out);
    void DrawList(const Item& item, UiDrawList& out);
    // `owner`, when given, keys the reused layout (dropdown labels have none).
    void DrawText(const Canvas& canvas, const Rect& rect, std::string_view text, const std::string& font,
                  bool bold, int fontSize, TextAnchor alignment, Color color, UiDrawList& out,
                  const Text* owner = nullptr);
    struct GlyphQuad {  // one laid-out glyph: window pixels and page texture coordinates
        float x0, y0, x1, y1, u0, v0, u1, v1;
        int page;
    };
    void EmitGlyphs(const std::vector<GlyphQuad>& glyphQuads, Color color, UiDrawList& out);
    void Quad(const Canvas& canvas, const Rect& rect, float u0, float v0, float u1, float v1, Color color,
              const std::string& texture, UiDrawList& out, const Turn& turn);
    void Quad(const Canvas& canvas, const Rect& rect, float u0, float v0, float u1, float v1, Color color,
              const std::string& texture, UiDrawList& out) {
        Quad(canvas, rect, u0, v0, u1, v1, color, texture, out, Turn{});
    }

    UiImages* images;
    std::vector<Item> items;                 // reused between frames
    std::vector<const Selectable*> tinters;  // live selectables with a target graphic
    // Reused by text layout.
    struct Step {
        float kern, advance;  // pixels
    };
    std::vector<char32_t> codePoints;
    std::vector<const FontAtlas::Glyph*> glyphs;
    std::vector<Step> steps;
    std::vector<GlyphQuad> quads;
    // Each drawn Text's last layout and what it was made from.
    struct LaidOut {
        bool valid = false, used = false;
        std::string text, font;
        bool bold = false;
        int pixelSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Vector2 tl, br;  // the rect's corners, window pixels
        std::vector<GlyphQuad> quads;
    };
    std::unordered_map<const Text*, LaidOut> laidOut;
};

}  // namespace engine
