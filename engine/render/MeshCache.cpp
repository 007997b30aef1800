#include "engine/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries) Free(entry);
}

const MeshCache::Entry* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    auto [it, added] = entries.try_emplace(mesh.get());
    Entry& entry = it->second;
    // A freed mesh's address can come back for a new mesh: the expired weak reference tells them apart.
    const bool stale = added || entry.mesh.expired() || entry.version != mesh->version;
    if (stale) {
        entry.mesh = mesh;
        entry.version = mesh->version;
        Upload(*mesh, entry);
    }
    return entry.indexCount > 0 ? &entry : nullptr;
}

void MeshCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

bool MeshCache::IsClosed(const Mesh& mesh) {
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
    std::vector<std::uint32_t> corner(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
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
    const size_t n = mesh.indices.size() / 3 * 3;
    for (size_t t = 0; t < n; t += 3) {
        const std::uint32_t k[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (k[0] >= corner.size() || k[1] >= corner.size() || k[2] >= corner.size()) return false;
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = corner[k[e]], b = corner[k[(e + 1) % 3]];
            if (a == b) continue;
            const std::uint64_t key = a < b ? (std::uint64_t{a} << 32 | b) : (std::uint64_t{b} << 32 | a);
            balance[key] += a < b ? 1 : -1;
        }
        const Vector3 &p0 = mesh.vertices[k[0]], &p1 = mesh.vertices[k[1]], &p2 = mesh.vertices[k[2]];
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

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
    const size_t n = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(n * kFloatsPerVertex);
    Vector3 lo = mesh.vertices[0], hi = mesh.vertices[0];
    entry.translucentColors = false;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.vertices[i];
        const Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        entry.translucentColors = entry.translucentColors || c.a < 0.999f;
        data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, c.r, c.g, c.b, c.a});
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    entry.center = (lo + hi) * 0.5f;
    entry.radius = (hi - lo).magnitude() * 0.5f;

    // Indices that point past the vertices would read out of bounds on some drivers: drop the mesh.
    const std::uint32_t limit = static_cast<std::uint32_t>(n);
    const bool valid =
        std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](std::uint32_t k) { return k < limit; });
    if (!entry.vertexBuffer) entry.vertexBuffer = GenCountedBuffer();
    if (!entry.indexBuffer) entry.indexBuffer = GenCountedBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    if (!valid) Log::Error("render", "mesh \"" + mesh.name + "\" has indices past its vertices; not drawn");
    entry.indexCount = valid ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
    entry.closed = entry.indexCount > 0 && IsClosed(mesh);
    entry.vertices.clear();
    entry.indices.clear();
    if (entry.indexCount > 0 && n <= kBatchVertexLimit) {
        entry.vertices = std::move(data);
        entry.indices.assign(mesh.indices.begin(), mesh.indices.begin() + entry.indexCount);
    }
}

void MeshCache::Free(Entry& entry) {
    DeleteCountedBuffer(entry.vertexBuffer);
    DeleteCountedBuffer(entry.indexBuffer);
}

}  // namespace engine
