#pragma once
// Generated low-poly geometry for the content: boxes for now; every model is built from these.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"

namespace content {

// A box of `size` centred on the origin, with flat normals.
std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size);
// A lit material whose "_DiffuseColor" is `color`.
std::shared_ptr<engine::Material> PaintMaterial(const char* name, const engine::Color& color);
// A child of `parent` that draws `mesh` with `material` at a local position.
engine::GameObject* AddPart(engine::GameObject& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material,
                            const engine::Vector3& localPosition);

}  // namespace content
