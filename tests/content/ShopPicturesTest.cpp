// The shop's pictures, as the garage scene registers them: each one whole, drawn (not one flat
// colour), the gift packs told apart and the diamond heaps growing with their packs.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/GameProcess.h"
#include "content/garage/ShopPictures.h"
#include "engine/core/Engine.h"
#include "engine/core/Picture.h"
#include "engine/core/Resources.h"

namespace contenttest {
namespace {

namespace pics = content::pictures;

// Boots a headless game, loads scene 0 and then the garage, and reads the finished pictures back
// through the engine's resources to measure their raw bytes. SetUp has to load both scenes before
// a test asks for a path. The static helpers then fetch a picture by path, count its opaque pixels
// or read one pixel's alpha.
class ShopPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(process.engine().LoadSceneNow(0));
        ASSERT_TRUE(process.engine().LoadSceneNow("Garage"));
    }
    static std::shared_ptr<engine::Picture> Load(const std::string& path) {
        return engine::Resources::Load<engine::Picture>(path);
    }
    // Alpha is the last of each pixel's four bytes, hence the start at 3 and the step of 4. Soft
    // edges at 200 or below are not counted.
    static int Opaque(const engine::Picture& p) {
        int n = 0;
        for (size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 200;
        return n;
    }
    // Rows are stored one after another: at width 512, pixel (2, 1) has its alpha at (512 + 2) * 4
    // + 3 = 2059. Nothing checks the range, so x and y must lie inside the picture.
    static int AlphaAt(const engine::Picture& p, int x, int y) {
        return p
            .rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4 + 3];
    }

    GameProcess process{ProcessConfig(ProcessMode::Headless).SavedInMemory()};
};

TEST_F(ShopPicturesTest, EveryShopPictureIsRegisteredWholeAndNotOneFlatColour) {
    for (const std::string& path : pics::ShopPicturePaths()) {
        ASSERT_TRUE(engine::Resources::IsRegistered(path)) << path;
        auto picture = Load(path);
        ASSERT_TRUE(picture) << path << " is not a picture";
        EXPECT_TRUE(picture->valid()) << path;
        EXPECT_EQ(picture->name, path);
        int differing = 0;
        for (size_t i = 4; i < picture->rgba.size(); i += 4)
            differing += std::memcmp(&picture->rgba[i], &picture->rgba[0], 4) != 0;
        // More than a tenth of the pixels must differ from the first one; a 512 by 288 picture
        // needs over 14745.
        EXPECT_GT(differing, static_cast<int>(picture->rgba.size() / 4 / 10))
            << path << " is nearly one colour";
    }
    // Registering again (the garage scene built a second time) keeps the pictures already drawn.
    auto before = Load(pics::GiftPack(1));
    pics::RegisterShopPictures();
    // Compares pointers, so a redrawn copy with equal pixels would fail too.
    EXPECT_EQ(Load(pics::GiftPack(1)), before);
}

TEST_F(ShopPicturesTest, GiftPacksAreWholeCardsEachItsOwnAndHeapsGrowWithTheirPacks) {
    std::shared_ptr<engine::Picture> packs[pics::kGiftPacks];
    for (int g = 0; g < pics::kGiftPacks; ++g) {
        packs[g] = Load(pics::GiftPack(g));
        ASSERT_TRUE(packs[g]);
        EXPECT_EQ(packs[g]->width, 512);
        EXPECT_EQ(packs[g]->height, 288);
        EXPECT_EQ(Opaque(*packs[g]), 512 * 288) << "gift pack " << g << " fills its card";
    }
    for (int a = 0; a < pics::kGiftPacks; ++a)
        for (int b = a + 1; b < pics::kGiftPacks; ++b)
            EXPECT_NE(packs[a]->rgba, packs[b]->rgba) << a << " " << b;

    // Starting at 0 lets the first heap through; after the loop this holds the last pack's count
    // for the final comparison.
    int last = 0;
    for (int pack = 0; pack < pics::kDiamondPacks; ++pack) {
        auto heap = Load(pics::DiamondHeap(pack));
        ASSERT_TRUE(heap);
        EXPECT_EQ(AlphaAt(*heap, 0, 0), 0) << "heap " << pack << ": corners stay clear";
        const int opaque = Opaque(*heap);
        EXPECT_GE(opaque, last) << "heap " << pack << " is no smaller than the one before";
        last = opaque;
    }
    EXPECT_GT(last, 2 * Opaque(*Load(pics::DiamondHeap(0))))
        << "the biggest heap is much bigger than the first";
}

}  // namespace
}  // namespace contenttest
