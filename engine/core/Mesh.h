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

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Axis-aligned bounds of the vertices (zero size for an empty mesh).
    void Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
