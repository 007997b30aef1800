/*
 * Covers the path-to-factory registry and its cache of loaded assets. Register stores a factory,
 * the first Load of a path runs it, and later loads return the cached object until it is unloaded
 * or its path is registered again. Callers share ownership, so dropping an asset from the cache
 * does not end the life of one that is still held.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/Resources.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

class ResourcesTest : public EngineTest {
protected:
    void SetUp() override {
        Resources::Register("Materials/Paint", [this] {
            ++paintRuns;
            return std::make_shared<Material>("Paint");
        });
        Resources::Register("Meshes/Wheel", [] { return std::make_shared<Mesh>("Wheel"); });
    }
    // Counts runs of the paint factory alone, while Resources::factoryRuns() counts the wheel
    // factory as well.
    int paintRuns = 0;
};

TEST_F(ResourcesTest, LoadRunsTheFactoryOnceAndReturnsTheSameAsset) {
    std::shared_ptr<Asset> first = Resources::Load("Materials/Paint");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Paint");
    // Comparing shared pointers compares addresses, so this proves it is the same object and not
    // an equal copy.
    EXPECT_EQ(Resources::Load("Materials/Paint"), first);
    EXPECT_EQ(Resources::Load<Material>("Materials/Paint").get(), first.get());
    EXPECT_EQ(paintRuns, 1);
    EXPECT_EQ(Resources::factoryRuns(), 1);
    EXPECT_EQ(Resources::loadedCount(), 1);
}

TEST_F(ResourcesTest, UnknownPathOrWrongTypeGivesNull) {
    EXPECT_FALSE(Resources::IsRegistered("Materials/Chrome"));
    EXPECT_EQ(Resources::Load("Materials/Chrome"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("Materials/Paint"), nullptr);
    EXPECT_EQ(Resources::factoryRuns(), 1) << "the mistyped load still loaded the asset";
    EXPECT_EQ(Resources::loadedCount(), 1);
}

TEST_F(ResourcesTest, UnloadForgetsTheAssetButHoldersKeepIt) {
    std::shared_ptr<Asset> held = Resources::Load("Materials/Paint");
    Resources::Unload(held);
    EXPECT_EQ(Resources::loadedCount(), 0);
    EXPECT_EQ(held->name, "Paint");
    std::shared_ptr<Asset> again = Resources::Load("Materials/Paint");
    // The held asset is still alive here, so the new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(again, held);
    EXPECT_EQ(paintRuns, 2);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNobodyHolds) {
    std::shared_ptr<Asset> held = Resources::Load("Materials/Paint");
    // The result is dropped at once, which leaves the cache as the wheel's sole owner and makes it
    // unused.
    Resources::Load("Meshes/Wheel");
    ASSERT_EQ(Resources::loadedCount(), 2);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::loadedCount(), 1);
    EXPECT_EQ(Resources::Load("Materials/Paint"), held);
    // Still 2, one run each for paint and wheel: the load just above came from the cache.
    EXPECT_EQ(Resources::factoryRuns(), 2);
    Resources::Load("Meshes/Wheel");
    EXPECT_EQ(Resources::factoryRuns(), 3) << "the dropped mesh is built again";
}

TEST_F(ResourcesTest, RegisteringAPathAgainReplacesItsFactoryAndLoadedAsset) {
    std::shared_ptr<Asset> old = Resources::Load("Materials/Paint");
    Resources::Register("Materials/Paint", [] { return std::make_shared<Material>("Repaint"); });
    std::shared_ptr<Asset> now = Resources::Load("Materials/Paint");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->name, "Repaint");
    // The asset loaded earlier is left unchanged for its holder; replacement affects later loads.
    EXPECT_EQ(old->name, "Paint");
}

// Uses plain TEST because it builds its own engines. The inner block ends the first engine before
// the second is constructed.
TEST(ResourcesScope, RegistrationsAndLoadsEndWithTheirEngine) {
    {
        Engine first;
        Resources::Register("Materials/Paint", [] { return std::make_shared<Material>("Paint"); });
        Resources::Load("Materials/Paint");
    }
    Engine second;
    EXPECT_FALSE(Resources::IsRegistered("Materials/Paint"));
    EXPECT_EQ(Resources::loadedCount(), 0);
    EXPECT_EQ(Resources::factoryRuns(), 0);
}

}  // namespace
}  // namespace engine::core_test
