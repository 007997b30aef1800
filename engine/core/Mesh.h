#pragma once
// Triangle geometry in an object's local space, as plain arrays the renderer uploads.

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

class Mesh : public Asset {
public:
    using Asset::Asset;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;           // optional per-vertex tint
    std::vector<std::uint32_t> indices;  // three per triangle
    std::uint32_t version = 0;           // bump after editing so the renderer re-uploads
    // Scenery merged once into a few large meshes (StaticBatching): the renderer draws it from its
    // own buffers as it is, instead of moving it into a frame's batch again every frame.
    bool staticBatch = false;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Axis-aligned bounds of the vertices (zero size for an empty mesh).
    void Bounds(Vector3& min, Vector3& max) const;
    // Whether the triangles make a closed surface that faces outward: every edge is walked once
    // each way, and they enclose a positive volume. Seen from outside, the back faces of such a
    // surface are always hidden behind its front ones, so they need not be drawn at all.
    bool IsClosed() const;
};

}  // namespace engine
