#include "engine/core/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshRenderer.h"

namespace engine::StaticBatching {

namespace {

// x, y and z are the images of the unit axes, t of the origin.
struct Affine {
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;

    Vector3 Linear(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3 Point(const Vector3& p) const { return Linear(p) + t; }
    float Determinant() const { return Vector3::Dot(x, Vector3::Cross(y, z)); }
};

// The map from `part`'s space into `root`'s, composed from local values alone: going through world
// positions would carry their rounding far from the origin. False when `part` is not under `root`.
bool ToRoot(const Transform& part, const Transform& root, Affine& out) {
    Affine m;
    for (const Transform* t = &part; t != &root; t = t->parent()) {
        if (!t) return false;
        const Quaternion& r = t->localRotation;
        const Vector3& s = t->localScale;
        Affine local;
        local.x = r * Vector3(s.x, 0, 0);
        local.y = r * Vector3(0, s.y, 0);
        local.z = r * Vector3(0, 0, s.z);
        local.t = t->localPosition;
        m = {local.Linear(m.x), local.Linear(m.y), local.Linear(m.z), local.Point(m.t)};
    }
    out = m;
    return true;
}

using GroupKey = std::tuple<int, std::string, bool, int, long long>;  // layer, shader, closed, side, chunk
constexpr long long kSpansChunks = std::numeric_limits<long long>::min();

bool Opaque(const Mesh& mesh, const Color& colour) {
    return colour.a >= 0.999f &&
           std::all_of(mesh.colors.begin(), mesh.colors.end(), [](const Color& c) { return c.a >= 0.999f; });
}

bool IndicesValid(const Mesh& mesh) {
    const auto n = static_cast<std::uint32_t>(mesh.vertices.size());
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](std::uint32_t k) { return k < n; });
}

}  // namespace

int Combine(GameObject& root, float chunkLength) {
    const float chunk = chunkLength > 0 ? chunkLength : 1e9f;
    std::map<GroupKey, std::shared_ptr<Mesh>> groups;
    std::unordered_map<const Mesh*, bool> closed;
    int merged = 0;
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        const std::shared_ptr<Mesh>& mesh = renderer->mesh;
        if (!renderer->enabled || renderer->destroying() || !mesh || mesh->staticBatch ||
            mesh->vertices.empty() || mesh->indices.size() < 3 || renderer->materials.size() != 1)
            continue;
        const Material* material = renderer->material();
        if (!material || !material->texturePath.empty()) continue;
        const Color colour = material->BaseColor();
        if (!Opaque(*mesh, colour) || !IndicesValid(*mesh)) continue;
        Affine toRoot;
        if (!ToRoot(renderer->transform(), root.transform(), toRoot)) continue;
        const float det = toRoot.Determinant();
        if (!(det > 1e-12f)) continue;  // mirrored or flattened: its winding would turn

        Vector3 lo, hi;
        mesh->Bounds(lo, hi);
        const Vector3 centre = toRoot.Point((lo + hi) * 0.5f);
        const Vector3 extent = toRoot.Linear(hi - lo);
        // A part wider than a chunk across the root's x axis (a verge reaching 200 m out) stays as
        // it is: merged, it would stretch the bounds of everything it joined over both sides, and a
        // draw whose bounds reach past the fog's start pays for the fog on every pixel.
        if (std::abs(extent.x) > chunk) continue;
        auto [known, added] = closed.try_emplace(mesh.get(), false);
        if (added) known->second = mesh->IsClosed();
        // Only lit scenery is cut into chunks: the lamps a draw pays for are those reaching its
        // bounds. A part longer than a chunk (a wall, the road) goes with the others of its kind,
        // where in a chunk it would stretch that chunk's bounds over its neighbours'.
        const bool lit = material->lit();
        const bool spans = std::abs(extent.z) > chunk;
        const GroupKey key{
            renderer->gameObject().layer, material->shader, known->second, lit && centre.x >= 0 ? 1 : 0,
            !lit || spans ? kSpansChunks : static_cast<long long>(std::floor(centre.z / chunk))};
        std::shared_ptr<Mesh>& into = groups[key];
        if (!into) {
            into = std::make_shared<Mesh>("Combined");
            into->staticBatch = true;
        }

        // Normals go through the inverse transpose (its columns are these), as the renderer's normal
        // matrix takes them.
        const Vector3 nx = Vector3::Cross(toRoot.y, toRoot.z) * (1 / det),
                      ny = Vector3::Cross(toRoot.z, toRoot.x) * (1 / det),
                      nz = Vector3::Cross(toRoot.x, toRoot.y) * (1 / det);
        const auto base = static_cast<std::uint32_t>(into->vertices.size());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            into->vertices.push_back(toRoot.Point(mesh->vertices[i]));
            const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
            into->normals.push_back(nx * n.x + ny * n.y + nz * n.z);
            const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
            into->colors.push_back({colour.r * c.r, colour.g * c.g, colour.b * c.b, colour.a * c.a});
        }
        const size_t triangles = mesh->indices.size() / 3 * 3;
        for (size_t k = 0; k < triangles; ++k) into->indices.push_back(base + mesh->indices[k]);
        renderer->enabled = false;
        ++merged;
    }

    std::map<std::string, std::shared_ptr<Material>> materials;  // white: the colours are in the vertices
    for (auto& [key, mesh] : groups) {
        const std::string& shader = std::get<1>(key);
        std::shared_ptr<Material>& material = materials[shader];
        if (!material) material = std::make_shared<Material>("Combined", shader);
        GameObject* part = GameObject::Create("Combined", &root.transform());
        part->layer = std::get<0>(key);
        auto* renderer = part->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->materials.push_back(material);
        renderer->castShadow = false;
    }
    return merged;
}

}  // namespace engine::StaticBatching
