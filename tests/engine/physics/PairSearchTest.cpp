// The pair search sorts boxes along z and sweeps: boxes that overtake one another, run the other
// way or jump back, and long boxes spanning many others, still touch exactly while they overlap.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

struct Mover {
    GameObject* go;
    BoxSetup setup;
    float metresPerStep;  // along z; negative runs against the others
};

// Axis-aligned boxes touch when they overlap on every axis; the positions are chosen so that no
// two faces ever meet exactly.
bool Overlap(const Vector3& pa, const Vector3& ha, const Vector3& pb, const Vector3& hb) {
    return std::fabs(pa.x - pb.x) <= ha.x + hb.x && std::fabs(pa.y - pb.y) <= ha.y + hb.y &&
           std::fabs(pa.z - pb.z) <= ha.z + hb.z;
}

TEST_F(PhysicsTest, BoxesPassingAlongTheRoadTouchExactlyWhileTheyOverlap) {
    struct Fixed {
        Vector3 position, half;
    };
    // Two walls and a long volume, each longer than the stretch the cars drive over.
    const std::vector<Fixed> fixed = {
        {{-3.7f, 0, 50}, {0.5f, 1, 60}}, {{3.7f, 0, 50}, {0.5f, 1, 60}}, {{0.3f, 0, 41.3f}, {0.2f, 3, 25}}};
    for (const Fixed& f : fixed) Box("Fixed", {f.position, f.half});
    std::vector<Mover> movers;
    const float lanes[] = {-2.61f, -0.07f, 2.53f};
    for (int i = 0; i < 9; ++i) {
        const BoxSetup setup{{lanes[i % 3] + 0.113f * static_cast<float>(i), 0.01f * static_cast<float>(i),
                              3.17f * static_cast<float>(i) + 0.071f},
                             {0.93f, 0.71f, 2.07f + 0.05f * static_cast<float>(i)},
                             Body::Kinematic,
                             true};
        movers.push_back({Box("Car", setup), setup, 0.29f * static_cast<float>(i % 4) - 0.37f});
    }

    int touchedAtMost = 0;
    for (int s = 0; s < 160; ++s) {
        for (Mover& m : movers) {
            m.setup.position.z += m.metresPerStep;
            // Now and then one jumps back behind the rest: the sort must take it from the front.
            if (m.setup.position.z > 90.0f) m.setup.position.z -= 87.43f;
            if (m.setup.position.z < -5.0f) m.setup.position.z += 81.19f;
            m.go->transform().SetPosition(m.setup.position);
        }
        Step();
        int expected = 0;
        for (size_t i = 0; i < movers.size(); ++i) {
            const BoxSetup& a = movers[i].setup;
            for (const Fixed& f : fixed) expected += Overlap(a.position, a.halfExtents, f.position, f.half);
            for (size_t j = i + 1; j < movers.size(); ++j)
                expected +=
                    Overlap(a.position, a.halfExtents, movers[j].setup.position, movers[j].setup.halfExtents);
        }
        ASSERT_EQ(world->touchingPairCount(), expected) << "at step " << s;
        touchedAtMost = std::max(touchedAtMost, expected);
    }
    EXPECT_GE(touchedAtMost, 8);  // the run does bring many boxes together
}

}  // namespace
}  // namespace engine::physics_test
