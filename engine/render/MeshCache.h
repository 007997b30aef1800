#pragma once
// The GPU copies of meshes, keyed by mesh and held weakly: a mesh is uploaded on its first draw and
// again whenever its `version` changes; once nobody else holds the mesh, `Sweep` frees its buffers.
// Render-internal (includes GL). Needs the window's context current.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/render/GlProgram.h"

namespace engine {

class MeshCache {
public:
    // Interleaved vertex: position, normal, colour (white when the mesh has no colours).
    static constexpr int kFloatsPerVertex = 10;
    // Meshes up to this many vertices keep a copy here for batching: drawn by the dozen, they are
    // moved into world space on the CPU and sent together, one draw for many.
    static constexpr size_t kBatchVertexLimit = 2048;

    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint32_t version = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        Vector3 center;  // bounding sphere in the mesh's local space
        float radius = 0;
        bool translucentColors = false;      // some vertex colour has alpha below 1
        bool closed = false;                 // Mesh::IsClosed: its back faces need not be drawn
        std::vector<float> vertices;         // the interleaved vertices, when small enough to batch
        std::vector<std::uint32_t> indices;  // and its triangles
        bool batchable() const { return !indices.empty(); }
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded copy of `mesh`, uploading it first when new or edited; null for an empty mesh.
    const Entry* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes nobody holds any more.
    void Sweep();
    int size() const { return static_cast<int>(entries.size()); }

private:
    void Upload(const Mesh& mesh, Entry& entry);
    static void Free(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries;
};

}  // namespace engine
