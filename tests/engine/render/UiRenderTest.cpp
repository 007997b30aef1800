// Widget drawing: hand-made draw lists land on the right window pixels (origin top-left), blend by
// alpha, sample their images by key, re-upload an image whose version changed, and the immediate
// layers and the FPS label draw over the widgets.

#include <map>

#include "engine/render/BitmapFont.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::UiVertex;

class Images : public engine::UiImageSource {
public:
    const engine::UiImage* Find(const std::string& key) override {
        auto it = images.find(key);
        return it == images.end() ? nullptr : &it->second;
    }
    std::map<std::string, engine::UiImage> images;
};

void Rect(engine::UiDrawList& list, float x0, float y0, float x1, float y1, const Color& c,
          const std::string& key = {}) {
    list.AddQuad({x0, y0, 0, 0, c}, {x1, y0, 1, 0, c}, {x1, y1, 1, 1, c}, {x0, y1, 0, 1, c}, key);
}

// 2x2 texels: red, green on the top row; blue, white below.
engine::UiImage Checker() {
    engine::UiImage image;
    image.width = image.height = 2;
    image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    image.version = 1;
    return image;
}

class UiRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::RenderSettings::Current().skyColor = Color::black();
        render->SetWidgets([this](engine::UiDrawList& list) { fill(list); }, &images);
    }
    std::function<void(engine::UiDrawList&)> fill = [](engine::UiDrawList&) {};
    Images images;
};

TEST_F(UiRenderTest, QuadsLandOnWindowPixelsFromTheTopLeftAndBlend) {
    fill = [](engine::UiDrawList& list) {
        Rect(list, 10, 20, 50, 60, Color::red());
        Rect(list, 100, 20, 140, 60, Color(1, 1, 1, 0.5f));
        Rect(list, 30, 40, 70, 80, Color(0, 0, 1, 0.5f));  // half over the red one
    };
    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(12, 22), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(p.At(45, 45), {128, 0, 128}, 2));
    EXPECT_TRUE(Near(p.At(120, 40), {128, 128, 128}, 2));
    EXPECT_TRUE(Near(p.At(65, 75), {0, 0, 128}, 2));
    EXPECT_TRUE(Near(p.At(9, 22), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(p.At(12, 19), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(p.At(12, kHeight - 22), {0, 0, 0}, 0));  // not flipped to the bottom
    EXPECT_EQ(render->lastFrame().uiIndices, 18);
}

TEST_F(UiRenderTest, ImagesAreSampledByKeyAndReuploadedWhenTheirVersionChanges) {
    images.images["checker"] = Checker();
    fill = [](engine::UiDrawList& list) {
        Rect(list, 100, 100, 140, 140, Color::white(), "checker");
        Rect(list, 200, 100, 220, 120, Color(1, 1, 1, 1), "missing");  // plain colour
    };
    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(110, 110), {255, 0, 0}, 12));
    EXPECT_TRUE(Near(p.At(130, 110), {0, 255, 0}, 12));
    EXPECT_TRUE(Near(p.At(110, 130), {0, 0, 255}, 12));
    EXPECT_TRUE(Near(p.At(130, 130), {255, 255, 255}, 12));
    EXPECT_TRUE(Near(p.At(210, 110), {255, 255, 255}, 0));

    // Same version: the old upload stays. New version: the new pixels show.
    images.images["checker"].rgba[0] = 0;
    EXPECT_TRUE(Near(Draw().At(110, 110), {255, 0, 0}, 12));
    images.images["checker"].version = 2;
    EXPECT_TRUE(Near(Draw().At(110, 110), {0, 0, 0}, 12));
}

TEST_F(UiRenderTest, PlainColourJoinsItsTexturedNeighboursInOneDrawAndUnchangedListsStayUploaded) {
    images.images["checker"] = Checker();
    images.images["other"] = Checker();
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // one quad each, left to right
        int drawCalls;
    };
    const Case cases[] = {
        {"plain only", {"", ""}, 1},
        {"plain round one texture", {"", "checker", "", "checker", ""}, 1},
        {"a missing image is plain colour", {"checker", "missing", "checker"}, 1},
        {"two textures split", {"checker", "", "other", ""}, 2},
        {"back to the first texture", {"checker", "other", "checker"}, 3},
    };
    for (const Case& c : cases) {
        fill = [&c](engine::UiDrawList& list) {
            for (size_t i = 0; i < c.keys.size(); ++i) {
                const float x = 10 + 50 * static_cast<float>(i);
                Rect(list, x, 10, x + 40, 50, Color::white(), c.keys[i]);
            }
        };
        const Picture p = Draw();
        EXPECT_EQ(render->lastFrame().uiDrawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(render->lastFrame().uiUploads, 1) << c.name;
        // Plain colour stays white whatever texture its draw call has bound.
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const int x = 12 + 50 * static_cast<int>(i);
            const bool plain = c.keys[i] != "checker" && c.keys[i] != "other";
            EXPECT_TRUE(Near(p.At(x, 12), plain ? Rgb{255, 255, 255} : Rgb{255, 0, 0}, 12))
                << c.name << " " << i;
        }
        // The same list again is drawn from the buffers as they are.
        const Picture again = Draw();
        EXPECT_EQ(render->lastFrame().uiUploads, 0) << c.name;
        EXPECT_TRUE(Near(again.At(12, 12), p.At(12, 12), 0)) << c.name;
    }
    // A changed list is uploaded and shows.
    fill = [](engine::UiDrawList& list) { Rect(list, 10, 10, 50, 50, Color::blue()); };
    EXPECT_TRUE(Near(Draw().At(12, 12), {0, 0, 255}, 0));
    EXPECT_EQ(render->lastFrame().uiUploads, 1);
}

// Each changed list is written after the last one in its slot's buffer, which grows when a list
// outgrows it; the half a frame wrote is written again only once that frame is known drawn (after
// swaps), or after waiting for it (frames drawn with no swap between).
TEST_F(UiRenderTest, ListsOfAnySizeDrawWholeFrameAfterFrameWithOrWithoutSwapsBetween) {
    struct Case {
        const char* name;
        int quads;
        bool swap;
    };
    const Case cases[] = {
        {"a few, no swaps", 3, false},
        {"more than the first buffer holds, no swaps", 4000, false},
        {"a few, swapped", 3, true},
        {"more than the first buffer holds, swapped", 4000, true},
    };
    const Color colours[] = {Color::red(), Color::green(), Color::blue(), Color::white()};
    for (const Case& c : cases) {
        for (int frame = 0; frame < 6; ++frame) {
            const Color colour = colours[frame % 4];
            fill = [&](engine::UiDrawList& list) {
                Rect(list, 10, 10, 50, 50, colour);
                for (int i = 2; i < c.quads; ++i) Rect(list, 0, 0, 1, 1, Color::black());
                Rect(list, 100, 10, 140, 50, colour);
            };
            const Picture p = Draw();
            const Rgb want = Bytes(colour);
            EXPECT_TRUE(Near(p.At(12, 12), want, 0)) << c.name << ", frame " << frame;
            EXPECT_TRUE(Near(p.At(138, 48), want, 0)) << c.name << ", frame " << frame;
            EXPECT_EQ(render->lastFrame().uiUploads, 1) << c.name << ", frame " << frame;
            if (c.swap) render->Present();
        }
    }
}

TEST_F(UiRenderTest, AMaskDrawsWhiteWithItsCoverageAsAlpha) {
    engine::UiImage mask;
    mask.width = mask.height = 2;
    mask.alpha = {255, 0, 128, 255};
    mask.version = 1;
    images.images["mask"] = mask;
    fill = [](engine::UiDrawList& list) { Rect(list, 100, 100, 140, 140, Color::red(), "mask"); };
    const Picture p = Draw();
    EXPECT_TRUE(Near(p.At(105, 105), {255, 0, 0}, 12));  // full coverage, tinted
    EXPECT_TRUE(Near(p.At(135, 105), {0, 0, 0}, 12));    // none: the black sky shows
    EXPECT_TRUE(Near(p.At(105, 135), {128, 0, 0}, 14));  // half
}

TEST_F(UiRenderTest, ImmediateLayersDrawOverTheWidgetsInOrderAndCanBeRemoved) {
    fill = [](engine::UiDrawList& list) { Rect(list, 0, 0, 100, 100, Color::red()); };
    const int green =
        render->AddImmediateLayer([](engine::UiDrawList& list) { Rect(list, 0, 0, 50, 50, Color::green()); });
    render->AddImmediateLayer([](engine::UiDrawList& list) { Rect(list, 0, 0, 25, 25, Color::blue()); });
    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(10, 10), {0, 0, 255}, 0));
    EXPECT_TRUE(Near(p.At(40, 40), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(p.At(80, 80), {255, 0, 0}, 0));
    render->RemoveImmediateLayer(green);
    EXPECT_TRUE(Near(Draw().At(40, 40), {255, 0, 0}, 0));
}

TEST_F(UiRenderTest, TheFpsLabelShowsOnlyWhileEnabledAtTheBottomCentre) {
    // At the bottom centre, clear of the score in the top-left corner.
    auto litPixels = [](const Picture& p, int y0) {
        int lit = 0;
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = p.width / 2 - 80; x < p.width / 2 + 80; ++x)
                lit += p.At(x, y).r > 200 && p.At(x, y).g > 200;
        return lit;
    };
    auto bottom = [&](const Picture& p) { return litPixels(p, p.height - 30); };
    EXPECT_EQ(bottom(Draw()), 0);
    render->fpsCounter().enabled = true;
    const Picture shown = Draw();
    EXPECT_GT(bottom(shown), 20);
    EXPECT_EQ(litPixels(shown, 0), 0) << "nothing at the top, where the score sits";
}

TEST(FpsCounterTest, CountsSwapsOverHalfSecondWindows) {
    struct Case {
        double frameSeconds;
        int swaps;
        float fps;  // 0: no window finished yet
    };
    const Case cases[] = {{1.0 / 60, 10, 0}, {1.0 / 60, 40, 60}, {1.0 / 30, 40, 30}, {0.1, 12, 10}};
    for (const Case& c : cases) {
        engine::FpsCounter counter;
        for (int i = 0; i < c.swaps; ++i) counter.FrameSwapped(100 + i * c.frameSeconds);
        EXPECT_NEAR(counter.fps(), c.fps, 0.5f) << c.frameSeconds << " s x " << c.swaps;
        EXPECT_EQ(counter.frames(), c.swaps);
        if (c.fps > 0) {
            EXPECT_NEAR(counter.frameMilliseconds(), c.frameSeconds * 1000, 0.5);
        }
        EXPECT_EQ(counter.Label().find("FPS") != std::string::npos, true) << counter.Label();
    }
}

TEST(BitmapFontTest, DrawsLitRunsForKnownCharactersAndAdvancesForAll) {
    engine::UiDrawList list;
    const float width = engine::BitmapFont::AddText(list, "1", 0, 0, 2, Color::white());
    EXPECT_EQ(width, 12);
    // '1': rows 0x04 0x0C 0x04 0x04 0x04 0x04 0x0E, one run each.
    EXPECT_EQ(list.indices.size(), 7u * 6u);
    list.Clear();
    EXPECT_EQ(engine::BitmapFont::AddText(list, "~ ", 0, 0, 1, Color::white()), 12);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(engine::BitmapFont::Glyph('s'), engine::BitmapFont::Glyph('S'));
}

}  // namespace
}  // namespace rendertest
