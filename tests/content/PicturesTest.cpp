// The pictures drawn in code: the canvas's soft edges and blending, and every registered picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "content/garage/GaragePictures.h"
#include "content/garage/RewardPictures.h"
#include "content/race/MapLayout.h"
#include "content/ui/PictureCanvas.h"
#include "engine/core/Picture.h"
#include "engine/core/Resources.h"
#include "game/progress/MapManager.h"

namespace contenttest {
namespace {

using content::ui::Paint;
using content::ui::PictureCanvas;
using engine::Color;

TEST(PictureCanvas, ShapesHaveSoftEdgesAndBlendOverWhatIsThere) {
    PictureCanvas c(40, 40);
    c.Circle(20, 20, 9.5f, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(c.PixelAt(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(2, 2).a, 0.0f);
    // The pixel the outline crosses is partly covered, not all or nothing.
    EXPECT_NEAR(c.PixelAt(29, 20).a, 0.5f, 0.05f);  // its centre, 29.5, lies on the outline

    // Half-transparent blue over the red keeps both; over nothing it stays pure blue.
    c.RoundRect(15, 0, 40, 40, 0, Color(0, 0, 1, 0.5f));
    const Color over = c.PixelAt(20, 20);
    EXPECT_NEAR(over.r, 0.5f, 0.01f);
    EXPECT_NEAR(over.b, 0.5f, 0.01f);
    EXPECT_NEAR(over.a, 1.0f, 0.01f);
    const Color alone = c.PixelAt(36, 2);
    EXPECT_NEAR(alone.b, 1.0f, 0.01f);
    EXPECT_NEAR(alone.r, 0.0f, 0.01f);
    EXPECT_NEAR(alone.a, 0.5f, 0.01f);
}

TEST(PictureCanvas, PolygonsFillByTheEvenOddRuleAndGradientsRunEndToEnd) {
    PictureCanvas c(30, 30);
    // A square with a square hole, as one outline that doubles back.
    c.Polygon({{2, 2}, {28, 2}, {28, 28}, {2, 28}, {2, 2}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}},
              Color::white());
    EXPECT_FLOAT_EQ(c.PixelAt(5, 15).a, 1.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(15, 15).a, 0.0f);

    PictureCanvas g(100, 1);
    g.Fill(Paint::Linear({0, 0}, Color::black(), {100, 0}, Color::white()));
    EXPECT_NEAR(g.PixelAt(0, 0).r, 0.005f, 0.01f);
    EXPECT_NEAR(g.PixelAt(49, 0).r, 0.495f, 0.01f);
    EXPECT_NEAR(g.PixelAt(99, 0).r, 0.995f, 0.01f);
}

class PicturesTest : public ::testing::Test {
protected:
    GameProcess process{ProcessConfig(ProcessMode::Headless).SavedInMemory()};

    static std::shared_ptr<engine::Picture> Load(const std::string& path) {
        return engine::Resources::Load<engine::Picture>(path);
    }
};

TEST_F(PicturesTest, EveryPictureIsRegisteredWholeAndNotOneFlatColour) {
    for (const std::string& path : content::pictures::AllPaths()) {
        ASSERT_TRUE(engine::Resources::IsRegistered(path)) << path;
        auto picture = Load(path);
        ASSERT_TRUE(picture) << path << " is not a picture";
        EXPECT_TRUE(picture->valid()) << path;
        EXPECT_EQ(picture->name, path);
        int differing = 0;
        for (size_t i = 4; i < picture->rgba.size(); i += 4)
            differing += std::memcmp(&picture->rgba[i], &picture->rgba[0], 4) != 0;
        EXPECT_GT(differing, static_cast<int>(picture->rgba.size() / 4 / 10))
            << path << " is nearly one colour";
    }
}

TEST_F(PicturesTest, TheSignInAndRoulettePicturesAreWholeAndTheMarkerIsAnOpenFrame) {
    content::pictures::RegisterRewardPictures();
    std::vector<std::string> paths = content::pictures::RewardPaths();
    for (const std::string& path : paths) {
        auto picture = Load(path);
        ASSERT_TRUE(picture) << path << " is not a picture";
        EXPECT_TRUE(picture->valid()) << path;
        EXPECT_EQ(picture->name, path);
        int differing = 0;
        for (size_t i = 4; i < picture->rgba.size(); i += 4)
            differing += std::memcmp(&picture->rgba[i], &picture->rgba[0], 4) != 0;
        EXPECT_GT(differing, static_cast<int>(picture->rgba.size() / 4 / 10))
            << path << " is nearly one colour";
    }
    // Each sign-in day has its own box.
    EXPECT_NE(Load(content::pictures::SignDay(0))->rgba, Load(content::pictures::SignDay(3))->rgba);
    EXPECT_EQ(content::pictures::SignDay(7), content::pictures::SignDay(0));

    // The marker frames the prize under it: a solid band and pointers, a clear inside.
    auto marker = Load(content::pictures::kBonusMarker);
    ASSERT_TRUE(marker);
    const int w = marker->width, h = marker->height;
    const auto alpha = [&](int x, int y) {
        return marker
            ->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alpha(w / 2, h / 2), 0);
    EXPECT_EQ(alpha(9, h / 2), 255);
    EXPECT_EQ(alpha(w / 2, 4), 255);
    EXPECT_EQ(alpha(w / 2, h - 4), 255);
    EXPECT_EQ(alpha(2, 2), 0);
}

// The alpha of a pixel, 0..255.
int AlphaAt(const engine::Picture& p, int x, int y) {
    return p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4 + 3];
}

TEST_F(PicturesTest, IconsAreShapesOnTransparencyAndTheBackdropLetsTheShowroomThrough) {
    for (const char* path : {content::pictures::kCoin, content::pictures::kDiamond, content::pictures::kLock,
                             content::pictures::kOn, content::pictures::kOff,
                             content::pictures::kSteeringWheel, content::pictures::kCrashed}) {
        auto p = Load(path);
        ASSERT_TRUE(p);
        EXPECT_EQ(AlphaAt(*p, 0, 0), 0) << path << ": corners stay clear";
        EXPECT_EQ(AlphaAt(*p, p->width / 2, p->height / 2 + p->height / 8), 255)
            << path << ": the body is solid";
    }
    // The wheel's rim is drawn, the space between rim and hub is not.
    auto wheel = Load(content::pictures::kSteeringWheel);
    EXPECT_EQ(AlphaAt(*wheel, 128, 128 - 111), 255);
    EXPECT_EQ(AlphaAt(*wheel, 128 - 50, 128 - 50), 0);

    // Clear sky above the roofs and a clear foot, so the 3D view shows above and below the band.
    auto band = Load(content::pictures::kBackdrop);
    for (int x = 0; x < band->width; x += 64) {
        EXPECT_EQ(AlphaAt(*band, x, 2), 0) << "x " << x;
        EXPECT_EQ(AlphaAt(*band, x, band->height - 1), 0) << "x " << x;
    }
    // Seamless: the left and right edge columns carry the same buildings (the same opaque rows).
    int same = 0;
    for (int y = 0; y < band->height; ++y)
        same += (AlphaAt(*band, 0, y) > 128) == (AlphaAt(*band, band->width - 1, y) > 128);
    EXPECT_GT(same, band->height * 9 / 10);
}

TEST_F(PicturesTest, MapCardsAreDrawnFromEachMapsOwnLook) {
    using content::pictures::MapCard;
    for (int map = 0; map < MapManager::kMapCount; ++map) {
        auto card = Load(MapCard(map));
        ASSERT_TRUE(card);
        const content::MapLayout& look = content::LayoutOf(map);
        // The asphalt at the card's foot, between the lane marks, is the map's road colour.
        const int x = card->width / 2 + card->width / 10, y = card->height - 1;
        const std::uint8_t* px =
            &card->rgba[(static_cast<size_t>(y) * static_cast<size_t>(card->width) + x) * 4];
        EXPECT_NEAR(px[0], look.roadColor.r * 255, 3) << map;
        EXPECT_NEAR(px[1], look.roadColor.g * 255, 3) << map;
        EXPECT_NEAR(px[2], look.roadColor.b * 255, 3) << map;
        // The top of the sky is the map's own sky colour, darkened (same hue: same channel ratios).
        const std::uint8_t* sky = &card->rgba[(2 * static_cast<size_t>(card->width) + 2) * 4];
        ASSERT_GT(sky[2], 0) << map;
        EXPECT_NEAR(static_cast<float>(sky[0]) / sky[2], look.skyColor.r / look.skyColor.b, 0.15f) << map;
        EXPECT_NEAR(static_cast<float>(sky[1]) / sky[2], look.skyColor.g / look.skyColor.b, 0.15f) << map;
    }
    // No two cards alike: most pixels differ between every pair.
    for (int a = 0; a < MapManager::kMapCount; ++a)
        for (int b = a + 1; b < MapManager::kMapCount; ++b) {
            auto pa = Load(MapCard(a)), pb = Load(MapCard(b));
            int differ = 0;
            for (size_t i = 0; i < pa->rgba.size(); i += 4)
                differ += std::abs(pa->rgba[i] - pb->rgba[i]) + std::abs(pa->rgba[i + 1] - pb->rgba[i + 1]) +
                              std::abs(pa->rgba[i + 2] - pb->rgba[i + 2]) >
                          40;
            EXPECT_GT(differ, static_cast<int>(pa->rgba.size() / 4 / 2)) << a << " and " << b;
        }
}

}  // namespace
}  // namespace contenttest
