// Scenery merged into a few meshes in its root's space: which parts go together, which stay alone,
// and that each merged vertex keeps the place, facing and colour its part gave it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/StaticBatching.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/BoxMesh.h"

namespace engine::core_test {
namespace {

using testsupport::BoxMesh;

// A flat four-vertex sheet with open edges, so it stands for the parts that are not closed solids.
// The grouping test later recognises its merged mesh by the vertex count of 4.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->normals.assign(4, Vector3::up());
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

class StaticBatchingTest : public EngineTest {
protected:
    // Each call makes a Material of its own, so two parts that may share a mesh still hold
    // different Material objects, and merging them cannot depend on comparing material pointers.
    // The position is local to `parent`, not to the world. The returned pointer is a plain
    // reference to a component that belongs to the new object.
    MeshRenderer* AddPart(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                          const Vector3& at, const char* shader = "Lit", Color colour = Color::white()) {
        GameObject* go = Spawn(name, &parent);
        go->transform().localPosition = at;
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        auto material = std::make_shared<Material>(name, shader);
        material->SetColor("_DiffuseColor", colour);
        renderer->materials.push_back(material);
        return renderer;
    }

    // The merged meshes hung under `root`, in creation order.
    static std::vector<MeshRenderer*> Merged(GameObject& root) {
        std::vector<MeshRenderer*> out;
        // A merged mesh is told from a part by its object's name alone, so no part in these tests
        // may be called "Combined".
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name == "Combined") out.push_back(r);
        return out;
    }
};

TEST_F(StaticBatchingTest, PartsGoTogetherByLayerShadingKindAndLitOnesBySideAndChunk) {
    // The expected grouping rests on cubes counting as closed solids. If the box were open, the
    // cubes would fall in with the Quad case and the counts below would mean nothing.
    ASSERT_TRUE(BoxMesh({1, 1, 1})->IsClosed()) << "the fixture's cube faces outward";
    GameObject* root = Spawn("Segment");
    root->transform().localPosition = {0, 0, 500};  // where the root is makes no difference
    const auto cube = BoxMesh({1, 1, 1});
    // With a chunk length of 10, z 2 and z 8 fall in the first chunk and z 12 in the second, while
    // the sign of x picks the side. The nine parts form seven groups: the two near left cubes,
    // RightNear, LeftNext, the two glowing cubes, Open, Wall and Detail.
    std::vector<MeshRenderer*> parts = {
        AddPart(*root, "LeftNear", cube, {-3, 0, 2}),             // with the next one
        AddPart(*root, "LeftNear2", cube, {-3, 0, 8}),            //
        AddPart(*root, "RightNear", cube, {3, 0, 2}),             // the other side
        AddPart(*root, "LeftNext", cube, {-3, 0, 12}),            // the next chunk
        AddPart(*root, "Glow", cube, {-3, 0, 4}, "Emissive"),     // another shading, where lamps
        AddPart(*root, "GlowFar", cube, {3, 0, 15}, "Emissive"),  // play no part: not cut up
        AddPart(*root, "Open", Quad(), {-3, 0, 5}),               // not a closed solid
        AddPart(*root, "Wall", BoxMesh({1, 1, 30}), {-3, 0, 0}),  // longer than a chunk
        AddPart(*root, "Detail", cube, {-3, 0, 3}),               // on a layer of its own
    };
    // Detail is the last entry of the list and shares side, chunk and shader with LeftNear, so the
    // layer is what keeps them apart. It has to be set before Combine reads it.
    parts.back()->gameObject().layer = 3;
    // The result counts the parts taken in, not the meshes made: 9 here against 7 merged meshes. A
    // part without a partner, such as RightNear, is therefore taken too.
    EXPECT_EQ(StaticBatching::Combine(*root, 10), 9);
    // The parts are switched off rather than removed, which keeps these pointers usable and stops
    // the scenery from being drawn twice.
    for (MeshRenderer* part : parts) EXPECT_FALSE(part->enabled) << part->gameObject().name;

    const std::vector<MeshRenderer*> merged = Merged(*root);
    ASSERT_EQ(merged.size(), 7u);
    size_t withTwo = 0, onTheDetailLayer = 0;
    for (MeshRenderer* m : merged) {
        if (m->gameObject().layer == 3) ++onTheDetailLayer;
        EXPECT_TRUE(m->mesh->staticBatch);
        const bool open = m->mesh->vertices.size() == 4;
        EXPECT_EQ(m->mesh->IsClosed(), !open) << "closed solids stay closed merged";
        // A cube has 24 vertices, four for each of its six faces, so 48 means exactly two cubes in
        // one mesh.
        if (m->mesh->vertices.size() == 48) ++withTwo;
    }
    EXPECT_EQ(withTwo, 2u) << "the two near left cubes share one mesh, and the two glowing ones";
    EXPECT_EQ(onTheDetailLayer, 1u) << "a merged mesh keeps its parts' layer";
    EXPECT_EQ(StaticBatching::Combine(*root, 10), 0) << "merged meshes are not merged again";
}

// The grouping test shows that even a part without a partner is merged and counted. A result of 0
// here therefore means that each part was turned down for its own reason, not for want of company.
// `alone` holds those that must stay enabled; `off` and `hidden` are checked apart.
TEST_F(StaticBatchingTest, WhatMightChangeOrCannotMergeStaysAsItIs) {
    GameObject* root = Spawn("Segment");
    const auto cube = BoxMesh({1, 1, 1});
    std::vector<MeshRenderer*> alone;
    alone.push_back(AddPart(*root, "Glass", cube, {0, 0, 1}, "Lit", Color(1, 1, 1, 0.5f)));
    // A box of its own, since writing colours into the shared `cube` would make the other parts
    // see-through as well. The material stays opaque white here, so the alpha of 0.4 can be found
    // only in the vertices.
    auto tinted = BoxMesh({1, 1, 1});
    tinted->colors.assign(tinted->vertices.size(), Color(1, 0, 0, 0.4f));
    alone.push_back(AddPart(*root, "SeeThroughVertices", tinted, {0, 0, 2}));
    MeshRenderer* off = AddPart(*root, "Off", cube, {0, 0, 3});
    off->enabled = false;
    MeshRenderer* hidden = AddPart(*root, "Hidden", cube, {0, 0, 4});
    // The object is inactive while the renderer's own flag stays true, the opposite arrangement to
    // `off`.
    hidden->gameObject().SetActive(false);
    alone.push_back(AddPart(*root, "Mirrored", cube, {0, 0, 5}));
    // A negative scale on a single axis turns the winding of the triangles round, so copied
    // indices would face the wrong way.
    alone.back()->transform().localScale = {-1, 1, 1};
    alone.push_back(AddPart(*root, "Textured", cube, {0, 0, 6}));
    alone.back()->materials[0]->texturePath = "Textures/Sign";
    alone.push_back(AddPart(*root, "TwoMaterials", cube, {0, 0, 7}));
    alone.back()->materials.push_back(std::make_shared<Material>("Second"));
    // Compare Wall in the grouping test: a box 30 long in z gets a merged mesh to itself, but one
    // 40 wide in x is left alone.
    alone.push_back(AddPart(*root, "Verge", BoxMesh({40, 0.1f, 4}), {0, 0, 9}));  // wider than a chunk
    auto broken = BoxMesh({1, 1, 1});
    // A cube has 24 vertices, so index 99 points past their end. The other indices are valid,
    // which means that looking at the first few would not reveal it.
    broken->indices.back() = 99;
    alone.push_back(AddPart(*root, "Broken", broken, {0, 0, 8}));

    EXPECT_EQ(StaticBatching::Combine(*root, 10), 0);
    EXPECT_TRUE(Merged(*root).empty());
    for (MeshRenderer* part : alone) EXPECT_TRUE(part->enabled) << part->gameObject().name;
    // Combine must not switch on what was off before it ran.
    EXPECT_FALSE(off->enabled);
    EXPECT_TRUE(hidden->enabled) << "switched on later, it draws as it was";
}

TEST_F(StaticBatchingTest, VerticesKeepTheirPlaceFacingAndColourInTheRootsSpace) {
    GameObject* root = Spawn("Segment");
    root->transform().localPosition = {10, 2, 300};
    root->transform().localRotation = Quaternion::Euler(0, 30, 0);
    GameObject* stand = Spawn("Stand", root);
    stand->transform().localPosition = {4, 1, -2};
    stand->transform().localRotation = Quaternion::Euler(0, 0, 40);
    stand->transform().localScale = {2, 1, 1};  // not uniform: normals need the inverse transpose
    auto cube = BoxMesh({1, 2, 1});
    cube->colors.assign(cube->vertices.size(), Color(0.5f, 1, 0.25f));
    // The diffuse grey is a decoy: were it used for this emissive part, the merged colours would
    // come out as (0.1, 0.2, 0.05).
    MeshRenderer* sign = AddPart(*stand, "Sign", cube, {1, 0, 0}, "Emissive", Color(0.2f, 0.2f, 0.2f));
    sign->transform().localRotation = Quaternion::Euler(20, 0, 0);
    sign->materials[0]->SetColor("_EmissionColor", Color(1, 0.5f, 0.5f));

    ASSERT_EQ(StaticBatching::Combine(*root, 50), 1);
    const std::vector<MeshRenderer*> merged = Merged(*root);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->material()->shader, "Emissive");
    EXPECT_EQ(merged[0]->material()->BaseColor(), Color::white()) << "the colours are in the vertices";
    const Mesh& m = *merged[0]->mesh;
    ASSERT_EQ(m.vertices.size(), cube->vertices.size());
    // With one part merged, its vertices start at 0 and the indices need no offset, so they can be
    // compared directly.
    ASSERT_EQ(m.indices, cube->indices);
    const Transform& to = root->transform();
    const Transform& from = sign->transform();
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        // The reference goes through world space: out by the part's full chain of transforms, back
        // in by the root's inverse. The root's own position and turn cancel out, which leaves the
        // place within the root.
        const Vector3 expected = to.InverseTransformPoint(from.TransformPoint(cube->vertices[i]));
        EXPECT_LT(Vector3::Distance(m.vertices[i], expected), 1e-4f) << i;
        // A direction along the face stays perpendicular to the merged normal.
        const Vector3 n = cube->normals[i];
        // Picks an axis lying in the face. A top or bottom face, with n = (0, ±1, 0), takes x; the
        // four side faces take y.
        const Vector3 along = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // Subtracting two mapped points removes the translation and leaves the direction as the
        // transforms turn and stretch it.
        const Vector3 alongInRoot = to.InverseTransformPoint(from.TransformPoint(cube->vertices[i] + along)) -
                                    to.InverseTransformPoint(from.TransformPoint(cube->vertices[i]));
        EXPECT_NEAR(Vector3::Dot(m.normals[i].normalized(), alongInRoot.normalized()), 0, 1e-4f) << i;
        const Vector3 outward = to.InverseTransformPoint(from.TransformPoint(cube->vertices[i] + n)) -
                                to.InverseTransformPoint(from.TransformPoint(cube->vertices[i]));
        // Being perpendicular would also hold for a normal that points inward, so the sign is
        // checked against the mapped outward step.
        EXPECT_GT(Vector3::Dot(m.normals[i], outward), 0) << i;
        // Vertex colour times emission colour: (0.5 × 1, 1 × 0.5, 0.25 × 0.5). These values are
        // exact in binary floating point, so plain equality works.
        EXPECT_EQ(m.colors[i], Color(0.5f, 0.5f, 0.125f)) << i;
    }
}

}  // namespace
}  // namespace engine::core_test
