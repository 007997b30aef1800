#pragma once
// Draws a mesh with materials at its object's transform. Data only; the renderer consumes it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh; usually one
    bool enabled = true;
    bool castShadow = true;  // a blob shadow under the object

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
};

}  // namespace engine
