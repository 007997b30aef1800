#include "engine/core/Mesh.h"

namespace engine {

void Mesh::Bounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = Vector3::zero();
        return;
    }
    min = max = vertices.front();
    for (const Vector3& v : vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
}

}  // namespace engine
