#pragma once
// Header-only test support (tests/support/): a box mesh centred on the origin with flat normals,
// each face wound outward (a closed solid), for suites that need plain geometry without the game's
// content.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Mesh.h"

namespace testsupport {

inline std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size) {
    using engine::Vector3;
    auto mesh = std::make_shared<engine::Mesh>("TestBox");
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 v = Vector3::Cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            const Vector3 p = n + u * a + v * b;
            mesh->vertices.push_back({p.x * h.x, p.y * h.y, p.z * h.z});
            mesh->normals.push_back(n);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

}  // namespace testsupport
