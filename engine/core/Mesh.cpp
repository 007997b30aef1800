#include "engine/core/Mesh.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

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

bool Mesh::IsClosed() const {
    // Corners are welded by position, to a tenth of a millimetre: flat-shaded solids give each face
    // its own vertices, and a ring's last corner comes out of cos and sin a hair off its first. Two
    // points that round apart only cost the mesh its culling, never a hole.
    struct Key {
        std::int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>(k.x * 73856093) ^ static_cast<size_t>(k.y * 19349663) ^
                   static_cast<size_t>(k.z * 83492791);
        }
    };
    std::unordered_map<Key, std::uint32_t, KeyHash> ids;
    std::vector<std::uint32_t> corner(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& p = vertices[i];
        auto snap = [](float v) {
            return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1e4));
        };
        const Key k{snap(p.x), snap(p.y), snap(p.z)};
        corner[i] = ids.try_emplace(k, static_cast<std::uint32_t>(ids.size())).first->second;
    }
    // Each directed edge counts +1, its reverse -1: a closed, consistently wound surface sums to 0
    // on every edge.
    std::unordered_map<std::uint64_t, int> balance;
    double volume = 0;
    const size_t n = indices.size() / 3 * 3;
    for (size_t t = 0; t < n; t += 3) {
        const std::uint32_t k[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (k[0] >= corner.size() || k[1] >= corner.size() || k[2] >= corner.size()) return false;
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = corner[k[e]], b = corner[k[(e + 1) % 3]];
            if (a == b) continue;
            const std::uint64_t key = a < b ? (std::uint64_t{a} << 32 | b) : (std::uint64_t{b} << 32 | a);
            balance[key] += a < b ? 1 : -1;
        }
        const Vector3 &p0 = vertices[k[0]], &p1 = vertices[k[1]], &p2 = vertices[k[2]];
        volume += static_cast<double>(Vector3::Dot(p0, Vector3::Cross(p1, p2)));
    }
    if (balance.empty()) return false;
    for (const auto& [edge, sum] : balance)
        if (sum != 0) return false;
    // Taken as right-handed arithmetic, the game's outward faces (counter-clockwise seen from outside
    // in its left-handed frame) enclose a positive volume; the view's z flip brings them to GL
    // clockwise, the front face the renderer sets.
    return volume > 0;
}

}  // namespace engine
