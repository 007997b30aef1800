// Layer pairs set to ignore each other never touch, from the next pass on; every other pair still does.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouchOthersStillDo) {
    world->IgnoreLayerCollision(1, 1);
    EXPECT_TRUE(world->GetIgnoreLayerCollision(1, 1));
    EXPECT_FALSE(world->GetIgnoreLayerCollision(1, 2));

    GameObject* volume = Box("volume", {.position = {0, 0, 0}, .halfExtents = {2, 2, 2}, .trigger = true});
    GameObject* sameLayer =
        Box("sameLayer", {.position = {0.5f, 0, 0}, .body = Body::Kinematic, .trigger = true});
    GameObject* otherLayer = Box("otherLayer", {.position = {-0.5f, 0, 0}, .body = Body::Kinematic});
    volume->layer = 1;
    sameLayer->layer = 1;
    otherLayer->layer = 2;
    Watch(volume);
    Step(2);

    int fromSame = 0, fromOther = 0;
    for (const Call& c : CallsOf("volume")) {
        fromSame += c.other == "sameLayer";
        fromOther += c.other == "otherLayer";
    }
    EXPECT_EQ(fromSame, 0);
    EXPECT_GT(fromOther, 0);

    // Set while a pair touches, the rule ends it at the next pass, with its exit, and nothing after.
    world->IgnoreLayerCollision(1, 2);
    const size_t before = CallsOf("volume").size();
    Step(2);
    const CallLog heard = CallsOf("volume");
    ASSERT_EQ(heard.size(), before + 1);
    EXPECT_EQ(heard.back().what, "TriggerExit");
    EXPECT_EQ(heard.back().other, "otherLayer");

    LogCapture log;
    world->IgnoreLayerCollision(1, 40);
    EXPECT_EQ(log.Count("physics"), 1);
}

}  // namespace
}  // namespace engine::physics_test
