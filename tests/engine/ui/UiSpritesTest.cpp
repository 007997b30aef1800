// Sprites found among the Picture resources: copied in once, a broken resource said once and drawn as
// plain colour, and a picture registered with the sprites taking precedence over a resource.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/core/Resources.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiImages.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

class NotAPicture : public Asset {};

// A w x h picture whose every pixel is `rgba`.
std::shared_ptr<Picture> Filled(int w, int h, std::vector<std::uint8_t> rgba) {
    auto picture = std::make_shared<Picture>("picture", w, h);
    for (size_t i = 0; i < picture->rgba.size(); ++i) picture->rgba[i] = rgba[i % 4];
    return picture;
}

class UiSpritesTest : public UiTest {
public:
    UiImages images;
    UiDrawListBuilder builder{images};
    UiDrawList list;
    LogCapture log;

    // The texture keys of the frame's draw commands, in order.
    std::vector<std::string> DrawnTextures() {
        builder.Build(list);
        std::vector<std::string> keys;
        for (const UiDrawCommand& c : list.commands) keys.push_back(c.texture);
        return keys;
    }
    Image* Sprite(const std::string& path) {
        auto* image = Widget("Icon", {})->AddComponent<Image>();
        image->sprite = path;
        return image;
    }
};

TEST_F(UiSpritesTest, APictureResourceIsFoundAndCopiedOnce) {
    std::shared_ptr<Picture> made;
    Resources::Register("UI/icon", [&made] { return made = Filled(3, 2, {10, 20, 30, 255}); });
    const UiImage* image = images.Find("UI/icon");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    ASSERT_EQ(image->rgba.size(), 24u);
    EXPECT_EQ(image->rgba[4], 10);
    EXPECT_EQ(image->rgba[23], 255);
    EXPECT_TRUE(images.sprites.Contains("UI/icon"));

    // Later lookups use the copy: the factory ran once, and the resource's pixels are its own.
    made->rgba[4] = 99;
    Resources::Unload(made);
    EXPECT_EQ(images.Find("UI/icon"), image);
    EXPECT_EQ(image->rgba[4], 10);
    EXPECT_EQ(Resources::factoryRuns(), 1);
    EXPECT_EQ(DrawnTextures(), std::vector<std::string>{}) << "nothing names it yet";
    Sprite("UI/icon");
    EXPECT_EQ(DrawnTextures(), std::vector<std::string>{"UI/icon"});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UiSpritesTest, AResourceThatIsNotAValidPictureIsSaidOnceAndDrawsPlainColour) {
    struct Case {
        const char* path;
        Resources::Factory factory;
    };
    const Case cases[] = {
        {"UI/short",
         [] {
             auto p = std::make_shared<Picture>("short", 4, 4);
             p->rgba.resize(5);  // a factory that filled too few bytes
             return p;
         }},
        {"UI/empty", [] { return std::make_shared<Picture>("empty", 0, 3); }},
        {"UI/sound", [] { return std::make_shared<NotAPicture>(); }},
        {"UI/null", [] { return std::shared_ptr<Asset>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Resources::Register(c.path, c.factory);
        Image* image = Sprite(c.path);
        log.lines.clear();
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(images.Find(c.path), nullptr);
            EXPECT_EQ(DrawnTextures(), std::vector<std::string>{""}) << "plain colour";
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
        EXPECT_EQ(log.lines[0].message, "resource \"" + std::string(c.path) +
                                            "\" is not a picture of whole pixels; drawn as plain colour");
        EXPECT_FALSE(images.sprites.Contains(c.path));
        Destroy(&image->gameObject());
        Frame();
    }
}

TEST_F(UiSpritesTest, AnImageRegisteredWithTheSpritesWinsOverAResource) {
    Resources::Register("UI/wheel", [] { return Filled(1, 1, {255, 0, 0, 255}); });
    images.sprites.Register("UI/wheel", UiImage{1, 1, {0, 255, 0, 255}, 0, {}});
    const UiImage* image = images.Find("UI/wheel");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Resources::factoryRuns(), 0) << "the resource was never loaded";

    // Removing the registered one falls back to the resource.
    images.sprites.Remove("UI/wheel");
    image = images.Find("UI/wheel");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

TEST_F(UiSpritesTest, APathNeitherRegisteredNorAResourceIsPlainColourWithoutALine) {
    Sprite("UI/nowhere");
    EXPECT_EQ(images.Find("UI/nowhere"), nullptr);
    EXPECT_EQ(DrawnTextures(), std::vector<std::string>{""});
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace engine::ui_test
