// Which of the content's shapes the renderer may draw without their back faces: only surfaces that
// are closed and face outward. Dropping the back faces of anything else would open holes in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/Shapes.h"
#include "engine/core/Mesh.h"

namespace {

using engine::Mesh;
using engine::Vector3;

std::shared_ptr<Mesh> Flipped(std::shared_ptr<Mesh> mesh) {
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
        std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    return mesh;
}

std::shared_ptr<Mesh> WithoutLastTriangle(std::shared_ptr<Mesh> mesh) {
    mesh->indices.resize(mesh->indices.size() - 3);
    return mesh;
}

// Two boxes in one mesh, the second shifted: rows of posts are built this way.
std::shared_ptr<Mesh> TwoBoxes() {
    auto mesh = content::BoxMesh({1, 1, 1});
    const auto other = content::BoxMesh({1, 2, 1});
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (const Vector3& v : other->vertices) mesh->vertices.push_back({v.x + 3, v.y, v.z});
    for (std::uint32_t k : other->indices) mesh->indices.push_back(base + k);
    return mesh;
}

TEST(ShapesClosedTest, OnlyClosedOutwardSurfacesLoseTheirBackFaces) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        bool closed;
    } cases[] = {
        {"box",
         [] {
             return content::BoxMesh({2, 1, 4});
         },
         true},
        {"wheel", [] { return content::WheelMesh(0.4f, 0.3f); }, true},
        {"wedge",
         [] {
             return content::WedgeMesh({2, 1, 3}, 0.5f, 0.3f);
         },
         true},
        {"capped cone", [] { return content::ConeMesh(0.3f, 1, 8, true); }, true},
        {"two boxes in one mesh", TwoBoxes, true},
        {"box wound inside out",
         [] {
             return Flipped(content::BoxMesh({1, 1, 1}));
         },
         false},
        {"box with a face missing",
         [] {
             return WithoutLastTriangle(content::BoxMesh({1, 1, 1}));
         },
         false},
        {"open cone", [] { return content::ConeMesh(0.3f, 1, 8, false); }, false},
        {"plane", [] { return content::PlaneMesh(2, 3); }, false},
        {"disc", [] { return content::DiscMesh(0.5f); }, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make()->IsClosed(), c.closed) << c.name;
}

}  // namespace
