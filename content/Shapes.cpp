#include "content/Shapes.h"

#include "engine/core/MeshRenderer.h"

namespace content {

using engine::Vector3;

std::shared_ptr<engine::Mesh> BoxMesh(const Vector3& size) {
    auto mesh = std::make_shared<engine::Mesh>("Box");
    const Vector3 h = size * 0.5f;
    // Six faces, four vertices each, so every face keeps its own normal.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        auto corner = [&](float a, float b) {
            Vector3 p = n + u * a + v * b;
            return Vector3{p.x * h.x, p.y * h.y, p.z * h.z};
        };
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            mesh->vertices.push_back(corner(a, b));
            mesh->normals.push_back(n);
            mesh->uv.push_back({(a + 1) * 0.5f, (b + 1) * 0.5f});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

std::shared_ptr<engine::Material> PaintMaterial(const char* name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor("_DiffuseColor", color);
    return material;
}

engine::GameObject* AddPart(engine::GameObject& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material, const Vector3& localPosition) {
    engine::GameObject* part = engine::GameObject::Create(name, &parent.transform());
    part->transform().localPosition = localPosition;
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials.push_back(material);
    return part;
}

}  // namespace content
