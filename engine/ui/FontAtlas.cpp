/*
 * Rasterises glyphs with SDL_ttf on demand and packs their coverage into shared alpha pages.
 * GetFace opens and caches one face per file stem and pixel size; GetGlyph caches a glyph in its
 * face, calling Rasterise, which crops the bitmap and has Pack choose its place. Pages are found
 * again by the string keys PageKey makes and Find parses. DecodeUtf8 stands apart and turns bytes
 * into the code points that GetGlyph takes.
 */
#include "engine/ui/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kGlyphPadding = 1;  // transparent pixels between packed glyphs, against sampling bleed

bool KnownFamily(const std::string& family) {
    return family == "DejaVuSans" || family == "DejaVuSansMono";
}

}  // namespace

FontAtlas::FontAtlas(std::string fontDirectory) : dir(std::move(fontDirectory)) {
    // TTF_Init counts its callers, so atlases may come and go independently.
    ttfReady = TTF_Init() == 0;
    if (!ttfReady)
        Log::Error("font", std::string("SDL_ttf did not start; texts are skipped: ") + TTF_GetError());
}

FontAtlas::~FontAtlas() {
    // Fonts must be closed while SDL_ttf still runs, so this comes before TTF_Quit. Faces that
    // failed to open are null entries and are skipped.
    for (auto& [key, face] : faces)
        if (face && face->font) TTF_CloseFont(face->font);
    // Called only after a successful TTF_Init, or the library's caller count would go wrong for
    // other atlases.
    if (ttfReady) TTF_Quit();
}

std::string FontAtlas::DefaultFontDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CARDRIVE_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu";
}

std::string FontAtlas::FileStem(const std::string& family, bool bold) {
    // An unknown family falls back to DejaVuSans and keeps its weight: "Serif" in bold gives
    // "DejaVuSans-Bold".
    const std::string base = KnownFamily(family) ? family : "DejaVuSans";
    return bold ? base + "-Bold" : base;
}

// ---------------------------------------------------------------------------------------------
// Faces and glyphs

FontAtlas::Face* FontAtlas::GetFace(const std::string& family, bool bold, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    const std::string stem = FileStem(family, bold);
    // Built from the stem, not the requested family, so unknown families share the DejaVuSans
    // faces, as in "DejaVuSans:24".
    const std::string key = stem + ":" + std::to_string(pixelSize);
    if (auto it = faces.find(key); it != faces.end()) return it->second.get();

    // The entry is made before the file is tried. On failure it stays null, and later calls return
    // null from the cache without touching the disk again.
    std::unique_ptr<Face>& slot = faces[key];
    if (!ttfReady) return nullptr;
    const std::string path = dir + "/" + stem + ".ttf";
    // Checked before SDL_ttf so the line names the cause players can fix, not a FreeType code.
    const bool readable = std::ifstream(path, std::ios::binary).good();
    TTF_Font* font = readable ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
    if (!font) {
        // Each pixel size has its own cache entry, so the path is remembered to log a bad file
        // once and not once per size.
        if (reportedFiles.insert(path).second)
            Log::Error("font",
                       "cannot read font file " + path +
                           "; install the Debian package fonts-dejavu-core (texts in it are skipped)");
        return nullptr;
    }
    TTF_SetFontKerning(font, 1);
    slot = std::make_unique<Face>();
    slot->stem = stem;
    slot->pixelSize = pixelSize;
    slot->font = font;
    slot->lineSkip = TTF_FontLineSkip(font);
    slot->height = TTF_FontHeight(font);
    return slot.get();
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(Face& face, char32_t codePoint) {
    if (auto it = face.glyphs.find(codePoint); it != face.glyphs.end()) return it->second;
    char32_t drawn = codePoint;
    if (!TTF_GlyphIsProvided32(face.font, drawn)) drawn = kReplacement;
    if (!TTF_GlyphIsProvided32(face.font, drawn)) drawn = U'?';
    // A missing character borrows the glyph of its substitute through the cache, so many missing
    // ones share a single bitmap. The recursion ends after one step, because a substitute always
    // resolves to itself.
    Glyph g = drawn == codePoint ? Rasterise(face, drawn) : GetGlyph(face, drawn);
    // Stored under the requested code point, so the substitution is not worked out again.
    return face.glyphs.emplace(codePoint, g).first->second;
}

float FontAtlas::Kerning(Face& face, char32_t previous, char32_t next) {
    // Asked of SDL_ttf on every call; unlike glyphs, pairs are not cached here.
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face.font, previous, next));
}

FontAtlas::Glyph FontAtlas::Rasterise(Face& face, char32_t codePoint) {
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // Set before rendering, so a glyph that yields no bitmap still moves the pen.
    if (TTF_GlyphMetrics32(face.font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
        g.advance = static_cast<float>(advance);
    // White is arbitrary, since only the alpha channel is copied to the page.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;  // blanks (a space) render nothing on some versions
    // Converted so that alpha is known to sit in the top byte, where alphaAt reads it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return g;

    // The surface spans the line height from the pen (or from a negative left bearing); crop it to the
    // pixels that have coverage so pages hold ink, not blank cells.
    auto alphaAt = [argb](int x, int y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The box starts inside out, so the first covered pixel sets all four sides; `right` still at
    // -1 means no ink, and nothing is packed.
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0) {
        g.width = right - left + 1;
        g.height = bottom - top + 1;
        // A negative bearing shifts the surface's left edge from the pen: with minX -2 and ink at
        // column 0 the offset is -2, while with minX 3 and ink at column 3 it stays 3.
        g.offsetX = static_cast<float>(left + std::min(0, minX));
        g.offsetY = static_cast<float>(top);
        // Must come before the copy: it picks the page and position and may reduce the width and
        // height that the loops use.
        Pack(g.width, g.height, g);
        UiImage& page = *pages[static_cast<size_t>(g.page)];
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                page.alpha[static_cast<size_t>((g.y + y) * page.width + g.x + x)] =
                    alphaAt(left + x, top + y);
        // Raised after the pixels are written, so a changed version means changed content.
        ++page.version;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return g;
}

// Shelf packing: rows of glyphs left to right, a new row below when one is full, a new page when the
// page is. A glyph larger than a page (a font size no screen needs) is clipped to the page.
void FontAtlas::Pack(int width, int height, Glyph& glyph) {
    width = std::min(width, kPageSize - kGlyphPadding);
    height = std::min(height, kPageSize - kGlyphPadding);
    glyph.width = width;
    glyph.height = height;
    auto newPage = [this] {
        auto page = std::make_unique<UiImage>();
        page->width = page->height = kPageSize;
        page->alpha.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
        // `pageKeys` grows with `pages`, so one index serves both.
        pages.push_back(std::move(page));
        pageKeys.push_back(PageKey(static_cast<int>(pages.size()) - 1));
        shelfX = shelfY = kGlyphPadding;
        shelfHeight = 0;
    };
    if (pages.empty()) newPage();
    // Glyphs need one pixel of padding on each side. A first shelf at y 1 with tallest glyph 20
    // puts the next at 1 + 20 + 1 = 22.
    if (shelfX + width + kGlyphPadding > kPageSize) {
        shelfX = kGlyphPadding;
        shelfY += shelfHeight + kGlyphPadding;
        shelfHeight = 0;
    }
    // Tested with this glyph's own height, so a tall glyph can start a new page although the
    // current shelf has room to its right. Earlier pages are not filled any further.
    if (shelfY + height + kGlyphPadding > kPageSize) newPage();
    glyph.page = static_cast<int>(pages.size()) - 1;
    glyph.x = shelfX;
    glyph.y = shelfY;
    shelfX += width + kGlyphPadding;
    shelfHeight = std::max(shelfHeight, height);
}

std::string FontAtlas::PageKey(int page) {
    return "font:" + std::to_string(page);
}

const UiImage* FontAtlas::Find(const std::string& key) {
    // Keys are made by PageKey alone, so parsing the number back is exact; anything else is unknown.
    if (key.size() < 6 || key.compare(0, 5, "font:") != 0) return nullptr;
    int page = 0;
    for (size_t i = 5; i < key.size(); ++i) {
        // Extra leading zeros are refused, so a page has exactly one key: "font:0" is accepted and
        // "font:00" is not.
        if (key[i] < '0' || key[i] > '9' || (i == 5 && key[i] == '0' && key.size() > 6)) return nullptr;
        page = page * 10 + (key[i] - '0');
        // Tested after each digit, so a long number ends here before it can overflow. With 3
        // pages, "font:12" passes at 1 and fails at 12.
        if (page >= static_cast<int>(pages.size())) return nullptr;
    }
    return pages[static_cast<size_t>(page)].get();
}

// ---------------------------------------------------------------------------------------------
// UTF-8

std::vector<char32_t> FontAtlas::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each step consumes at least one byte, so the output cannot outgrow this.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t least = 0;  // smallest code point the length may carry (shorter forms are overlong)
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            length = 2, cp = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, cp = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, cp = lead & 0x07, least = 0x10000;
        // A length of 0 marks a byte that cannot start a sequence; the second test stops a
        // sequence cut off by the end of the text from being read past it.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) valid = false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses overlong forms, values beyond Unicode and surrogates: C0 AF decodes to 0x2F,
        // below the least 0x80 for two bytes.
        valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        // After an error only one byte is skipped, so a valid character right behind it is kept;
        // C0 AF thus yields two replacements.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

}  // namespace engine
