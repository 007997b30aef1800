#pragma once
// Glyphs of the DejaVu fonts rasterised with SDL2_ttf and packed into shared coverage pages, for the
// text of the widget draw list.
//
// Contract:
// - A face is one font file at one pixel size, opened on first use and kept for the atlas's life.
//   Families other than DejaVuSans and DejaVuSansMono fall back to DejaVuSans; bold picks the -Bold
//   file of the family. Pixel sizes below 1 are 1.
// - Pages are masks (UiImage::alpha: the glyph coverage, drawn white so a vertex colour tints it),
//   kPageSize square, shared by every face: the texts of a screen mostly sample one texture, so the
//   renderer draws them in one call. A new page starts when the last is full. Page keys read
//   "font:<n>" for page n. Glyph rects never move once packed, so texture coordinates stay valid.
// - A font file that is missing or unreadable is bad data: one "font" error line per file naming it
//   and the Debian package to install; GetFace then returns null (text in it is skipped).
// - A code point the font lacks draws U+FFFD (or '?' when even that is missing).
// - Font files are looked up in `fontDir`: the CARDRIVE_FONT_DIR environment variable when set,
//   else /usr/share/fonts/truetype/dejavu.
// Main thread only. Needs no window and no SDL_Init.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiDrawList.h"

struct _TTF_Font;

namespace engine {

class FontAtlas : public UiImageSource {
public:
    // Atlas page width and height, pixels. Each page costs its size twice (these bytes and the
    // texture made of them); pages of their own per face once gave a race 100 MB of mostly empty
    // RGBA pages, where every face of a whole visit fits one shared 1 MB mask.
    static constexpr int kPageSize = 1024;
    static constexpr char32_t kReplacement = 0xFFFD;  // drawn for invalid UTF-8 and missing glyphs

    // One rasterised glyph. Offsets place its bitmap from the pen position on the line's top edge.
    struct Glyph {
        int page = 0;                    // index into the face's pages
        int x = 0, y = 0;                // top-left of the bitmap in the page, pixels
        int width = 0, height = 0;       // bitmap size, pixels; 0 for blanks (spaces)
        float offsetX = 0, offsetY = 0;  // pixels right of the pen and down from the line top
        float advance = 0;               // pixels the pen moves after it
    };

    // One font file at one pixel size.
    struct Face {
        std::string stem;           // file name without ".ttf", e.g. "DejaVuSans-Bold"
        int pixelSize = 0;          // the size it was opened at
        int lineSkip = 0;           // pixels from one line's top to the next
        int height = 0;             // pixels from the top of the tallest glyph to the lowest
        _TTF_Font* font = nullptr;  // owned
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    explicit FontAtlas(std::string fontDirectory = DefaultFontDir());
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The folder fonts are read from when none is given.
    static std::string DefaultFontDir();
    const std::string& fontDir() const { return dir; }
    // The file stem a family and weight resolve to, e.g. ("DejaVuSans", true) -> "DejaVuSans-Bold".
    static std::string FileStem(const std::string& family, bool bold);

    // Faces and glyphs.
    // The face, opened on first use; null when its file cannot be read (logged once per file).
    Face* GetFace(const std::string& family, bool bold, int pixelSize);
    // The glyph for `codePoint`, rasterised and packed on first use (a missing one maps as above).
    const Glyph& GetGlyph(Face& face, char32_t codePoint);
    // Extra pen movement between two code points, pixels (usually 0 or negative).
    float Kerning(Face& face, char32_t previous, char32_t next);
    // The UiImageSource key of a page, and the pages made so far.
    static std::string PageKey(int page);
    const std::string& pageKey(int page) const { return pageKeys[static_cast<size_t>(page)]; }
    int pageCount() const { return static_cast<int>(pages.size()); }

    // UiImageSource: the page under a key made by PageKey, or null.
    const UiImage* Find(const std::string& key) override;

    // UTF-8 to code points. Every invalid, overlong, surrogate or truncated sequence becomes one
    // kReplacement and decoding goes on at the next byte; never reads past `text`.
    static std::vector<char32_t> DecodeUtf8(std::string_view text);

private:
    Glyph Rasterise(Face& face, char32_t codePoint);
    void Pack(int width, int height, Glyph& glyph);

    std::string dir;
    bool ttfReady = false;                               // TTF_Init succeeded (and needs a TTF_Quit)
    std::map<std::string, std::unique_ptr<Face>> faces;  // by "stem:size"; null: file unreadable
    std::vector<std::unique_ptr<UiImage>> pages;
    std::vector<std::string> pageKeys;            // PageKey of each page
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // packing cursor in the last page
    std::set<std::string> reportedFiles;          // one error line per file
};

}  // namespace engine
