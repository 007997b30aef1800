/*
 * Turns meshes into interleaved vertex and index buffers, one entry per mesh address. Get decides
 * whether an entry is stale and has Upload refill it, while Sweep and the destructor release
 * buffers through Free. Upload also derives what drawing needs later: a bounding sphere,
 * translucency, closedness and, for small non-static meshes, a CPU copy for batching.
 */
#include "engine/render/MeshCache.h"

#include <algorithm>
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
        // Recorded even if Upload rejects the mesh, so a bad one is not uploaded and logged again
        // until its version changes.
        entry.mesh = mesh;
        entry.version = mesh->version;
        Upload(*mesh, entry);
    }
    // The pointer survives later insertions, since unordered_map nodes stay put, but not a Sweep
    // that erases the entry.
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

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
    const size_t n = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(n * kFloatsPerVertex);
    // Reading vertex 0 relies on Get having turned away empty meshes.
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
    // Half the box's diagonal, so every vertex is enclosed: a 2x2x2 box gives about 1.73.
    entry.radius = (hi - lo).magnitude() * 0.5f;

    // Indices that point past the vertices would read out of bounds on some drivers: drop the mesh.
    const std::uint32_t limit = static_cast<std::uint32_t>(n);
    const bool valid =
        std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](std::uint32_t k) { return k < limit; });
    // A refill keeps the buffer names and replaces only their contents.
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
    // Rounds down to whole triangles: 8 indices give 8 / 3 * 3 = 6. Zero makes Get return null.
    entry.indexCount = valid ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
    entry.closed = entry.indexCount > 0 && mesh.IsClosed();
    // Cleared first, so a mesh that outgrew the limit stops being batchable.
    entry.vertices.clear();
    entry.indices.clear();
    if (entry.indexCount > 0 && n <= kBatchVertexLimit && !mesh.staticBatch) {
        // Moving is fine here because glBufferData has already copied the floats.
        entry.vertices = std::move(data);
        entry.indices.assign(mesh.indices.begin(), mesh.indices.begin() + entry.indexCount);
    }
}

void MeshCache::Free(Entry& entry) {
    DeleteCountedBuffer(entry.vertexBuffer);
    DeleteCountedBuffer(entry.indexBuffer);
}

}  // namespace engine
