/*
 * Generates meshes corner by corner and hangs them, with simple materials, on child objects. Most
 * shapes write their vertices, normals and indices directly, while WedgeMesh reshapes a box and
 * DiscMesh flattens a cone. Vertices are shared only within one flat face, which lets each face
 * keep a single normal. AddPart joins a finished mesh and material into an object that draws them.
 */
#include "content/Shapes.h"

#include <cmath>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/MeshRenderer.h"

namespace content {

using engine::Vector3;

std::shared_ptr<engine::Mesh> BoxMesh(const Vector3& size) {
    auto mesh = std::make_shared<engine::Mesh>("Box");
    const Vector3 h = size * 0.5f;
    // Six faces, four vertices each, so every face keeps its own normal.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product below would be
        // zero; y serves for the side faces and x for the top and bottom.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        // Corners are placed on a cube reaching from -1 to 1 and then scaled by the half size. For
        // size (2, 1, 4), the +x face's corner (-1, -1) is (1, -1, -1) and becomes (1, -0.5, -2).
        auto corner = [&](float a, float b) {
            Vector3 p = n + u * a + v * b;
            return Vector3{p.x * h.x, p.y * h.y, p.z * h.z};
        };
        // Taken before the four corners are added, so the indices 0 to 3 below count from this
        // face's first vertex.
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            mesh->vertices.push_back(corner(a, b));
            mesh->normals.push_back(n);
            mesh->uv.push_back({(a + 1) * 0.5f, (b + 1) * 0.5f});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. As v is n x u, u x v gives n
        // back, and this order winds both outward.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

// With the default 12 sides this makes 48 vertices for the tread and 13 for each cap, 74 in all,
// and 48 triangles. Fewer than three sides enclose nothing.
std::shared_ptr<engine::Mesh> WheelMesh(float radius, float width, int sides) {
    auto mesh = std::make_shared<engine::Mesh>("Wheel");
    const float hw = width * 0.5f;
    auto ring = [&](int i) {
        float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        return Vector3{0, std::cos(a) * radius, std::sin(a) * radius};
    };
    auto push = [&](const Vector3& p, const Vector3& n) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back({0, 0});
        return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 a = ring(i), b = ring(i + 1);
        // The axis runs through the origin, so the sum of two neighbouring rim points aims at the
        // middle of the flat between them.
        Vector3 n = (a + b).normalized();
        std::uint32_t v0 = push({-hw, a.y, a.z}, n), v1 = push({hw, a.y, a.z}, n);
        std::uint32_t v2 = push({hw, b.y, b.z}, n), v3 = push({-hw, b.y, b.z}, n);
        // Wound like the boxes' faces (the edges' cross product points out), as the caps are: the
        // renderer then leaves out the wheel's hidden far side.
        for (std::uint32_t k : {v0, v2, v1, v0, v3, v2}) mesh->indices.push_back(k);
    }
    // Each cap is flat, one normal for all of it: its fan shares a centre and the rim's corners, a
    // vertex each instead of three per triangle.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n{side, 0, 0};
        const std::uint32_t centre = push({side * hw, 0, 0}, n);
        const std::uint32_t rim = centre + 1;
        for (int i = 0; i < sides; ++i) push({side * hw, ring(i).y, ring(i).z}, n);
        for (int i = 0; i < sides; ++i) {
            // The rim's corners are stored once, so the last triangle has to wrap back to corner
            // 0; the tread instead computes ring(sides), a full turn.
            const std::uint32_t p0 = rim + static_cast<std::uint32_t>(i),
                                p1 = rim + static_cast<std::uint32_t>((i + 1) % sides);
            // Going round from y towards z gives a cross product along +x, so the -x cap swaps two
            // corners to face outward.
            if (side > 0) {
                for (std::uint32_t k : {centre, p0, p1}) mesh->indices.push_back(k);
            } else {
                for (std::uint32_t k : {centre, p1, p0}) mesh->indices.push_back(k);
            }
        }
    }
    return mesh;
}

std::shared_ptr<engine::Mesh> WedgeMesh(const Vector3& size, float frontInset, float backInset) {
    auto mesh = BoxMesh(size);
    // The small margin absorbs rounding when the top corners are picked out by height.
    const float top = size.y * 0.5f - 1e-4f;
    for (Vector3& v : mesh->vertices) {
        if (v.y < top) continue;
        // Each top corner exists three times, once per face that meets there, and all copies move
        // alike, so the shell stays closed. With size.z = 2 and an inset of 0.5, the front edge
        // goes from z = 1 to 0.5. Insets that add up to more than size.z would make the edges
        // cross.
        if (v.z > 0)
            v.z -= frontInset;
        else
            v.z += backInset;
    }
    // The front and back faces now slope; the box's normals would light them as if upright.
    FlatNormals(*mesh);
    return mesh;
}

void FlatNormals(engine::Mesh& mesh) {
    // Starting from up leaves a unit normal on any vertex that no usable triangle touches.
    mesh.normals.assign(mesh.vertices.size(), Vector3{0, 1, 0});
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        if (n.magnitude() < 1e-9f) continue;  // a face pulled to a sliver keeps its last good normal
        n = n.normalized();
        // Winding decides the sign; faces point away from the mesh centre, which is the origin here.
        const Vector3 mid = (mesh.vertices[a] + mesh.vertices[b] + mesh.vertices[c]) * (1.0f / 3.0f);
        // Only the normal is flipped; the index order stays as it was. The test relies on the
        // origin lying inside the mesh, so it does not suit a mesh built off to one side.
        if (Vector3::Dot(n, mid) < 0) n = n * -1.0f;
        for (std::uint32_t k : {a, b, c}) mesh.normals[k] = n;
    }
    ++mesh.version;
}

// Each triangle has three vertices of its own: with 8 sides, a capped cone takes 16 triangles and
// 48 vertices, an open one half of both.
std::shared_ptr<engine::Mesh> ConeMesh(float radius, float length, int sides, bool capped) {
    auto mesh = std::make_shared<engine::Mesh>("Cone");
    const Vector3 tip{0, 0, -length}, base{0, 0, 0};
    auto ring = [&](int i) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        return Vector3{std::cos(a) * radius, std::sin(a) * radius, 0};
    };
    // One triangle, wound like the boxes' faces: the cross product of its edges points out, so the
    // renderer's see-through pass keeps the near side of a translucent cone.
    auto face = [&](const Vector3& a, Vector3 b, Vector3 c, const Vector3& out) {
        // Callers may pass the corners in either order; swapping two of them turns the winding to
        // agree with `out`, which must not be zero because it also becomes the normal.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), out) < 0) std::swap(b, c);
        const Vector3 n = out.normalized();
        for (const Vector3& v : {a, b, c}) {
            mesh->indices.push_back(static_cast<std::uint32_t>(mesh->vertices.size()));
            mesh->vertices.push_back(v);
            mesh->normals.push_back(n);
            mesh->uv.push_back({0, 0});
        }
    };
    for (int i = 0; i < sides; ++i) {
        const Vector3 a = ring(i), b = ring(i + 1);
        const Vector3 side = Vector3::Cross(b - a, tip - a);
        // a + b points from the axis towards the middle of this side, so a negative dot product
        // means the cross product points inward and is reversed.
        face(a, b, tip, Vector3::Dot(side, a + b) >= 0 ? side : side * -1.0f);
        if (capped) face(base, a, b, {0, 0, 1});
    }
    return mesh;
}

std::shared_ptr<engine::Mesh> PlaneMesh(float width, float length) {
    auto mesh = std::make_shared<engine::Mesh>("Plane");
    const float x = width * 0.5f, z = length * 0.5f;
    // Wound like the boxes' faces: the cross product of the edges points out of the face, up.
    mesh->vertices = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
    mesh->normals.assign(4, Vector3::up());
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

std::shared_ptr<engine::Mesh> DiscMesh(float radius, int sides) {
    // A length of 0 puts the tip at the base's centre, so the cone collapses into a flat fan of
    // `sides` triangles.
    auto mesh = ConeMesh(radius, 0, sides, false);
    for (Vector3& n : mesh->normals) n = {0, 0, -1};
    return mesh;
}

std::shared_ptr<engine::Mesh> RingMesh(float radius, float thickness, int sides) {
    auto mesh = std::make_shared<engine::Mesh>("Ring");
    // `thickness` must stay below `radius`, or the hole closes. A radius of 0.2 and thickness of
    // 0.03 give an inner radius of 0.17 and z from -0.015 to 0.015.
    const float inner = radius - thickness, hz = thickness * 0.5f;
    auto at = [&](int i, float r, float z) {
        float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        return Vector3{std::cos(a) * r, std::sin(a) * r, z};
    };
    auto quad = [&](const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    const Vector3& n) {
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const Vector3& p : {p0, p1, p2, p3}) {
            mesh->vertices.push_back(p);
            mesh->normals.push_back(n);
            mesh->uv.push_back({0, 0});
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + k);
    };
    for (int i = 0; i < sides; ++i) {
        // Radius 1 is enough here, since only the direction through the middle of the segment
        // matters.
        const Vector3 out = (at(i, 1, 0) + at(i + 1, 1, 0)).normalized();
        quad(at(i, inner, -hz), at(i, radius, -hz), at(i + 1, radius, -hz), at(i + 1, inner, -hz),
             {0, 0, -1});
        quad(at(i, radius, hz), at(i, inner, hz), at(i + 1, inner, hz), at(i + 1, radius, hz), {0, 0, 1});
        quad(at(i, radius, -hz), at(i, radius, hz), at(i + 1, radius, hz), at(i + 1, radius, -hz), out);
        // The hole's wall faces the axis, hence the reversed normal. Four quads a segment make 80
        // triangles for the default 10 sides.
        quad(at(i, inner, hz), at(i, inner, -hz), at(i + 1, inner, -hz), at(i + 1, inner, hz), out * -1.0f);
    }
    return mesh;
}

std::shared_ptr<engine::Material> GlowMaterial(const char* name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(name, "Emissive");
    material->SetColor("_DiffuseColor", color);
    material->SetColor("_EmissionColor", color);
    return material;
}

engine::GameObject* AddNode(engine::GameObject& parent, const char* name, const Vector3& localPosition) {
    engine::GameObject* node = engine::GameObject::Create(name, &parent.transform());
    node->transform().localPosition = localPosition;
    return node;
}

std::shared_ptr<engine::Material> PaintMaterial(const char* name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor("_DiffuseColor", color);
    return material;
}

engine::GameObject* AddPart(engine::GameObject& parent, const char* name,
                            const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material, const Vector3& localPosition) {
    engine::GameObject* part = engine::GameObject::Create(name, &parent.transform());
    part->transform().localPosition = localPosition;
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    // Mesh and material are shared by pointer, not cloned, so recolouring a material changes every
    // part that was given it.
    renderer->mesh = mesh;
    renderer->materials.push_back(material);
    return part;
}

}  // namespace content
