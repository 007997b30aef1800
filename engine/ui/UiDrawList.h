#pragma once
// The widgets of a frame as triangles, in draw order: what the renderer draws over the 3D view.
//
// Positions are window pixels with the origin at the top-left (the canvas scale already applied).
// Each command draws a run of indices with one texture: "" is plain colour; any other key names an
// image the renderer gets from a UiImageSource (a font atlas, a sprite). Built each frame on the main
// thread by the widget layer; the renderer only reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct UiVertex {
    float x = 0, y = 0;  // window pixels, origin top-left
    float u = 0, v = 0;  // texture coordinates, 0..1 (ignored for plain colour)
    Color color;         // multiplied with the texture
};

struct UiDrawCommand {
    std::string texture;  // "" plain colour; otherwise a key for UiImageSource::Find
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// An image the draw list refers to by key, rows top first: straight (not premultiplied) RGBA bytes, or
// for a mask (font pages) one coverage byte a pixel, drawn as white with that alpha at a quarter of
// the memory.
struct UiImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // 4 bytes a pixel; empty for a mask
    std::uint32_t version = 0;        // bumped when the pixels change (a font atlas that grew)
    std::vector<std::uint8_t> alpha;  // 1 byte a pixel for a mask; empty otherwise

    bool isMask() const { return !alpha.empty(); }
};

class UiImageSource {
public:
    virtual ~UiImageSource() = default;
    // The image under `key`, or null when there is none (the renderer then draws plain colour).
    virtual const UiImage* Find(const std::string& key) = 0;
};

class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool empty() const { return indices.empty(); }

    // Appends a quad (corners in order top-left, top-right, bottom-right, bottom-left), merging into
    // the last command when the texture is the same.
    void AddQuad(const UiVertex& tl, const UiVertex& tr, const UiVertex& br, const UiVertex& bl,
                 const std::string& texture = {}) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {tl, tr, br, bl});
        if (commands.empty() || commands.back().texture != texture)
            commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        commands.back().indexCount += 6;
    }
    // Appends one triangle (a slice of a radial fill).
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                     const std::string& texture = {}) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        if (commands.empty() || commands.back().texture != texture)
            commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
        indices.insert(indices.end(), {base, base + 1, base + 2});
        commands.back().indexCount += 3;
    }
};

}  // namespace engine
