#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetWalk.h"

namespace engine {

namespace {

struct OwnedGraphic {
    const GameObject* owner;
    Graphic* graphic;
};

bool OwnerLess(const OwnedGraphic& a, const OwnedGraphic& b) {
    return std::less<>()(a.owner, b.owner);
}

Color Times(Color c, const Color& k) {
    return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

float HalfTurnsToRadians(float t) {
    return t * std::numbers::pi_v<float>;
}

}  // namespace

// Gathers what is drawn in the stacking order the hit test uses (WidgetWalk), so drawing order and
// hit order cannot drift apart.
class UiDrawListBuilder::Walk {
public:
    WidgetWalk order;
    std::vector<OwnedGraphic> drawable;
    std::vector<Item>* items = nullptr;

    void Run(Canvas& canvas) {
        Canvas* root = &canvas;
        order.Run(
            canvas,
            [this, root](GameObject& go, const RectTransform::Frame& frame, bool hasRect, int sortOrder,
                         long seq) {
                const auto [first, last] =
                    std::equal_range(drawable.begin(), drawable.end(), OwnedGraphic{&go, nullptr}, OwnerLess);
                if (!hasRect || first == last) return;
                const Rect world = frame.World();
                if (world.width <= 0 || world.height <= 0) return;
                Vector2 pivot = world.center();
                if (const auto* rect = go.GetComponent<RectTransform>())
                    pivot = {world.x + world.width * rect->pivot.x, world.y + world.height * rect->pivot.y};
                const float turn = go.transform().localEulerAngles().z;
                for (auto it = first; it != last; ++it) {
                    Item item;
                    item.pivot = pivot;
                    item.turnDegrees = turn;
                    item.order = sortOrder;
                    item.seq = seq;
                    item.canvas = root;
                    item.graphic = it->graphic;
                    item.rect = world;
                    items->push_back(item);
                }
            },
            [this, root](Dropdown* dropdown, int sortOrder, long seq) {
                Item item;
                item.order = sortOrder;
                item.seq = seq;
                item.canvas = root;
                item.list = dropdown;
                items->push_back(item);
            });
    }
};

// ---------------------------------------------------------------------------------------------
// The frame

void UiDrawListBuilder::Build(UiDrawList& out) {
    out.Clear();
    items.clear();
    tinters.clear();

    // Gather what is drawn, in the hit test's walk.
    Walk walk;
    walk.items = &items;
    // The selectables that tint a graphic, from their own registry: no component of the walk needs a
    // type test for them.
    for (const Selectable* s : Selectable::allSelectables())
        if (s->targetGraphic && !s->destroying() && s->isActiveAndEnabled()) tinters.push_back(s);
    walk.order.FindNested();
    for (Graphic* g : Graphic::liveGraphics())
        if (g->isLive() && g->enabled && !g->destroying()) walk.drawable.push_back({&g->gameObject(), g});
    std::sort(walk.drawable.begin(), walk.drawable.end(), OwnerLess);
    if (walk.drawable.empty() && Dropdown::expandedDropdowns().empty()) return;
    for (Canvas* c : Canvas::live()) {
        if (!c->isRoot() || c->destroying()) continue;
        walk.Run(*c);
    }

    // Bottom to top: sort order first, then walk position (as EventSystem's Hit::Above).
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });

    for (auto& [text, layout] : laidOut) layout.used = false;
    for (const Item& item : items) {
        if (item.list) {
            DrawList(item, out);
            continue;
        }
        if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            Color color = image->color;
            for (const Selectable* s : tinters)
                if (s->targetGraphic == item.graphic) color = Times(color, StateTint(*s));
            DrawImage(item, *image, color, out);
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(*item.canvas, item.rect, text->text, text->font, text->bold, text->fontSize,
                     text->alignment, text->color, out, text);
        }
    }
    // Texts not drawn this frame (hidden, destroyed) give their layouts back.
    std::erase_if(laidOut, [](const auto& entry) { return !entry.second.used; });
}

Color UiDrawListBuilder::StateTint(const Selectable& s) {
    if (!s.interactable) return {kDisabledTint, kDisabledTint, kDisabledTint, kDisabledTint};
    if (s.pressed()) return {kPressedTint, kPressedTint, kPressedTint, 1};
    if (s.highlighted()) return {kHighlightedTint, kHighlightedTint, kHighlightedTint, 1};
    return Color::white();
}

// ---------------------------------------------------------------------------------------------
// Images

void UiDrawListBuilder::Quad(const Canvas& canvas, const Rect& r, float u0, float v0, float u1, float v1,
                             Color color, const std::string& texture, UiDrawList& out, const Turn& turn) {
    if (turn.cos == 1 && turn.sin == 0) {
        const Vector2 tl = canvas.CanvasToScreen({r.x, r.yMax()});
        const Vector2 br = canvas.CanvasToScreen({r.xMax(), r.y});
        out.AddQuad({tl.x, tl.y, u0, v0, color}, {br.x, tl.y, u1, v0, color}, {br.x, br.y, u1, v1, color},
                    {tl.x, br.y, u0, v1, color}, texture);
        return;
    }
    // Turned in canvas units (y up, so a positive angle is counterclockwise), then to the screen.
    auto at = [&](float x, float y) {
        const float dx = x - turn.centre.x, dy = y - turn.centre.y;
        return canvas.CanvasToScreen(
            {turn.centre.x + dx * turn.cos - dy * turn.sin, turn.centre.y + dx * turn.sin + dy * turn.cos});
    };
    const Vector2 tl = at(r.x, r.yMax()), tr = at(r.xMax(), r.yMax());
    const Vector2 br = at(r.xMax(), r.y), bl = at(r.x, r.y);
    out.AddQuad({tl.x, tl.y, u0, v0, color}, {tr.x, tr.y, u1, v0, color}, {br.x, br.y, u1, v1, color},
                {bl.x, bl.y, u0, v1, color}, texture);
}

void UiDrawListBuilder::DrawImage(const Item& item, const Image& image, Color color, UiDrawList& out) {
    color = {std::min(color.r, 1.0f), std::min(color.g, 1.0f), std::min(color.b, 1.0f),
             std::min(color.a, 1.0f)};
    const UiImage* picture = image.sprite.empty() ? nullptr : images->Find(image.sprite);
    const std::string& key = picture ? image.sprite : std::string();
    Rect rect = item.rect;
    if (image.preserveAspect && picture && picture->width > 0 && picture->height > 0) {
        const float fit = std::min(rect.width / static_cast<float>(picture->width),
                                   rect.height / static_cast<float>(picture->height));
        const float w = fit * static_cast<float>(picture->width);
        const float h = fit * static_cast<float>(picture->height);
        rect = {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
    }
    if (image.type == Image::Type::Filled) {
        DrawFilled(*item.canvas, rect, image, key, color, out);
        return;
    }
    Turn turn;
    const float radians = item.turnDegrees * std::numbers::pi_v<float> / 180;
    if (std::isfinite(radians) && std::fabs(std::remainder(item.turnDegrees, 360.0f)) > 1e-3f)
        turn = {item.pivot, std::cos(radians), std::sin(radians)};
    DrawOffset(*item.canvas, rect, image.textureOffset, key, color, turn, out);
}

namespace {

// The part of an offset that moves the picture: whole turns land where they started. Not finite
// reads as no offset.
float Wrapped(float offset) {
    if (!std::isfinite(offset)) return 0;
    const float f = offset - std::floor(offset);
    return f >= 1 ? 0 : f;  // a tiny negative offset rounds up to exactly 1
}

}  // namespace

// A rect point at fraction (s, t) from its bottom-left shows the picture at (s + offset) mod 1, the
// design's texture-offset convention with v up. The renderer clamps textures, so the wrap is drawn as
// up to two columns times two rows of quads meeting at the seam.
void UiDrawListBuilder::DrawOffset(const Canvas& canvas, const Rect& r, Vector2 offset,
                                   const std::string& key, Color color, const Turn& turn, UiDrawList& out) {
    const float fx = Wrapped(offset.x), fy = Wrapped(offset.y);
    struct Span {
        float from, to;  // fractions of the rect, left to right or bottom to top
        float a, b;      // the uv at `from` and at `to`
    };
    // Columns: u runs fx..1 then 0..fx. Rows, bottom up: v (rows top first) runs 1-fy..0 then 1..1-fy.
    const Span columns[2] = {{0, 1 - fx, fx, 1}, {1 - fx, 1, 0, fx}};
    const Span rows[2] = {{0, 1 - fy, 1 - fy, 0}, {1 - fy, 1, 1, 1 - fy}};
    for (const Span& row : rows) {
        if (row.to <= row.from) continue;
        for (const Span& column : columns) {
            if (column.to <= column.from) continue;
            const Rect part{r.x + r.width * column.from, r.y + r.height * row.from,
                            r.width * (column.to - column.from), r.height * (row.to - row.from)};
            Quad(canvas, part, column.a, row.b, column.b, row.a, color, key, out, turn);
        }
    }
}

// uv v runs down the picture (rows top first) while canvas y runs up: v = 1 at the rect's bottom.
void UiDrawListBuilder::DrawFilled(const Canvas& canvas, const Rect& r, const Image& image,
                                   const std::string& key, Color color, UiDrawList& out) {
    const float f = image.fillAmount();
    if (f <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            if (image.fillOrigin == Image::FillOrigin::Right)
                Quad(canvas, {r.xMax() - r.width * f, r.y, r.width * f, r.height}, 1 - f, 0, 1, 1, color, key,
                     out);
            else
                Quad(canvas, {r.x, r.y, r.width * f, r.height}, 0, 0, f, 1, color, key, out);
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == Image::FillOrigin::Top)
                Quad(canvas, {r.x, r.yMax() - r.height * f, r.width, r.height * f}, 0, 0, 1, f, color, key,
                     out);
            else
                Quad(canvas, {r.x, r.y, r.width, r.height * f}, 0, 1 - f, 1, 1, color, key, out);
            return;
        case Image::FillMethod::Radial360:
            break;
    }

    // Angles in half turns, counter-clockwise from +x in canvas space (y up).
    float start = 0.5f;  // Top
    switch (image.fillOrigin) {
        case Image::FillOrigin::Top:
            start = 0.5f;
            break;
        case Image::FillOrigin::Right:
            start = 0;
            break;
        case Image::FillOrigin::Bottom:
            start = 1.5f;
            break;
        case Image::FillOrigin::Left:
            start = 1;
            break;
    }
    const float sweep = 2 * f * (image.fillClockwise ? -1.0f : 1.0f);
    // Uniform slices plus the directions of the rect's corners, so edges between samples never cut one.
    std::vector<float> turns;
    const int slices = std::max(1, static_cast<int>(std::ceil(static_cast<float>(kRadialSlices) * f)));
    for (int i = 0; i <= slices; ++i) turns.push_back(static_cast<float>(i) / static_cast<float>(slices));
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    for (int k = 0; k < 4; ++k) {
        const float corner =
            std::atan2(k < 2 ? hh : -hh, (k == 0 || k == 3) ? hw : -hw) / std::numbers::pi_v<float>;
        for (float turn = -4; turn <= 4; turn += 2) {
            const float t = (corner + turn - start) / sweep;
            if (t > 0 && t < 1) turns.push_back(t);
        }
    }
    std::sort(turns.begin(), turns.end());
    auto vertexAt = [&](float t) {
        const float a = HalfTurnsToRadians(start + sweep * t);
        const float dx = std::cos(a), dy = std::sin(a);
        const float reach = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f,
                                     std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
        const Vector2 p{c.x + dx * reach, c.y + dy * reach};
        const Vector2 s = canvas.CanvasToScreen(p);
        return UiVertex{s.x, s.y, (p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height, color};
    };
    const Vector2 sc = canvas.CanvasToScreen(c);
    const UiVertex centre{sc.x, sc.y, 0.5f, 0.5f, color};
    for (size_t i = 1; i < turns.size(); ++i)
        if (turns[i] > turns[i - 1]) out.AddTriangle(centre, vertexAt(turns[i - 1]), vertexAt(turns[i]), key);
}

// ---------------------------------------------------------------------------------------------
// Dropdown lists

void UiDrawListBuilder::DrawList(const Item& item, UiDrawList& out) {
    const Dropdown& d = *item.list;
    const Text* caption = d.captionText;
    for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
        const Rect row = d.OptionRect(i);
        if (row.width <= 0 || row.height <= 0) return;
        Quad(*item.canvas, row, 0, 0, 1, 1, i == d.value() ? listCurrentRowColor : listRowColor, {}, out);
        const Rect label{row.x + listTextPadding, row.y, row.width - 2 * listTextPadding, row.height};
        DrawText(*item.canvas, label, d.options[static_cast<size_t>(i)],
                 caption ? caption->font : "DejaVuSans", caption && caption->bold,
                 caption ? caption->fontSize : static_cast<int>(row.height * 0.5f), TextAnchor::MiddleLeft,
                 caption ? caption->color : listTextColor, out);
    }
}

// ---------------------------------------------------------------------------------------------
// Text

void UiDrawListBuilder::DrawText(const Canvas& canvas, const Rect& rect, std::string_view text,
                                 const std::string& font, bool bold, int fontSize, TextAnchor alignment,
                                 Color color, UiDrawList& out, const Text* owner) {
    if (text.empty()) return;
    FontAtlas& fonts = images->fonts;
    const int pixelSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(std::max(1, fontSize)) * canvas.scaleFactor())));
    const Vector2 tl = canvas.CanvasToScreen({rect.x, rect.yMax()});
    const Vector2 br = canvas.CanvasToScreen({rect.xMax(), rect.y});

    // A text laid out as last frame is emitted again from its quads: the layout is a function of
    // exactly these inputs, and packed glyphs never move in the atlas.
    LaidOut* cached = nullptr;
    if (owner) {
        cached = &laidOut[owner];
        cached->used = true;
        if (cached->valid && cached->text == text && cached->font == font && cached->bold == bold &&
            cached->pixelSize == pixelSize && cached->alignment == alignment && cached->tl.x == tl.x &&
            cached->tl.y == tl.y && cached->br.x == br.x && cached->br.y == br.y) {
            EmitGlyphs(cached->quads, color, out);
            return;
        }
        cached->valid = false;
    }
    FontAtlas::Face* face = fonts.GetFace(font, bold, pixelSize);
    if (!face) return;
    const float width = br.x - tl.x;
    quads.clear();
    codePoints = FontAtlas::DecodeUtf8(text);
    const std::vector<char32_t>& cps = codePoints;

    // Each code point's glyph and its pen step (kerning against the one before included), looked up
    // once: wrapping measures the same ranges again and again.
    glyphs.clear();
    steps.clear();
    for (size_t i = 0; i < cps.size(); ++i) {
        glyphs.push_back(&fonts.GetGlyph(*face, cps[i]));
        const float kern = i > 0 ? fonts.Kerning(*face, cps[i - 1], cps[i]) : 0;
        steps.push_back({kern, glyphs.back()->advance});
    }
    // Pen advance over [a, b), trailing spaces left out (they do not align).
    auto measure = [&](size_t a, size_t b) {
        while (b > a && cps[b - 1] == U' ') --b;
        float pen = 0;
        for (size_t i = a; i < b; ++i) pen += (i > a ? steps[i].kern : 0) + steps[i].advance;
        return pen;
    };

    // Lines as ranges of code points: greedy, breaking at the last space before the overflow.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    size_t begin = 0, lastSpace = SIZE_MAX;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'\n') {
            lines.push_back({begin, i});
            begin = i + 1;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (cps[i] == U' ') {
            lastSpace = i;
            continue;
        }
        if (lastSpace != SIZE_MAX && lastSpace >= begin && measure(begin, i + 1) > width) {
            lines.push_back({begin, lastSpace});
            begin = lastSpace + 1;
            lastSpace = SIZE_MAX;
        }
    }
    lines.push_back({begin, cps.size()});

    // The block, then each line inside it.
    const float blockHeight = static_cast<float>(face->lineSkip) * static_cast<float>(lines.size() - 1) +
                              static_cast<float>(face->height);
    const float boxHeight = br.y - tl.y;
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    float top = tl.y + (row == 0 ? 0 : row == 1 ? (boxHeight - blockHeight) * 0.5f : boxHeight - blockHeight);
    top = std::round(top);
    for (const Line& line : lines) {
        const float lineWidth = measure(line.begin, line.end);
        float pen = tl.x + (column == 0 ? 0 : column == 1 ? (width - lineWidth) * 0.5f : width - lineWidth);
        pen = std::round(pen);
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += steps[i].kern;
            const FontAtlas::Glyph& g = *glyphs[i];
            if (g.width > 0) {
                const float x0 = pen + g.offsetX, y0 = top + g.offsetY;
                const float x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
                const float page = FontAtlas::kPageSize;
                const float u0 = static_cast<float>(g.x) / page, v0 = static_cast<float>(g.y) / page;
                const float u1 = static_cast<float>(g.x + g.width) / page;
                const float v1 = static_cast<float>(g.y + g.height) / page;
                quads.push_back({x0, y0, x1, y1, u0, v0, u1, v1, g.page});
            }
            pen += g.advance;
        }
        top += static_cast<float>(face->lineSkip);
    }
    EmitGlyphs(quads, color, out);
    if (cached) {
        cached->valid = true;
        cached->text.assign(text);
        cached->font = font;
        cached->bold = bold;
        cached->pixelSize = pixelSize;
        cached->alignment = alignment;
        cached->tl = tl;
        cached->br = br;
        cached->quads.swap(quads);
    }
}

void UiDrawListBuilder::EmitGlyphs(const std::vector<GlyphQuad>& glyphQuads, Color color, UiDrawList& out) {
    const FontAtlas& fonts = images->fonts;
    for (const GlyphQuad& q : glyphQuads)
        out.AddQuad({q.x0, q.y0, q.u0, q.v0, color}, {q.x1, q.y0, q.u1, q.v0, color},
                    {q.x1, q.y1, q.u1, q.v1, color}, {q.x0, q.y1, q.u0, q.v1, color}, fonts.pageKey(q.page));
}

}  // namespace engine
