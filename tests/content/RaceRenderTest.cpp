// The real race scene drawn offscreen end to end: the start scene, then "Play0", for a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDriver.h"
#include "game/ui/OverView.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Picture.h"

namespace contenttest {
namespace {

using testsupport::Bytes;
using testsupport::Near;
using testsupport::Picture;
using testsupport::Rgb;

class RaceRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testsupport::OpenOffscreenWindow(640, 360, error);
        ASSERT_TRUE(window) << error;
        process = std::make_unique<GameProcess>(
            ProcessConfig(ProcessMode::Window).DrawInto(*window).SavedInMemory());
        engine = &process->engine();
        render = process->render();
        ASSERT_TRUE(engine->LoadSceneNow(0));
        ASSERT_TRUE(engine->LoadSceneNow("Play0"));
    }
    void TearDown() override {
        process.reset();
        window.reset();
    }

    std::unique_ptr<engine::Window> window;  // outlives the process drawing into it
    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
    engine::RenderSystem* render = nullptr;
};

TEST_F(RaceRenderTest, PlayZeroShowsSkyRoadAndHud) {
    for (int i = 0; i < 60; ++i) engine->Frame(1.0f / 60.0f);
    engine::GameObject* eye = engine->FindObject("MainCamera");
    ASSERT_TRUE(eye);
    // The chase view rides above and behind the car.
    ASSERT_GT(eye->transform().position().y, 1.0f);
    Picture p{window->width(), window->height(), window->ReadPixels()};
    EXPECT_GT(render->lastFrame().drawn, 20);

    // Not blank: many distinct colours.
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4) {
            const Rgb c = p.At(x, y);
            colours.push_back(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 20);

    // The sky across the top band, left and right of the mirror.
    const Rgb sky = Bytes(engine::RenderSettings::Current().skyColor);
    for (int x : {8, p.width / 8, p.width - p.width / 8, p.width - 8})
        EXPECT_TRUE(Near(p.At(x, 4), sky, 12)) << "x " << x;

    // The road under the car's nose: a dark, nearly neutral grey.
    const Rgb road = p.At(p.width / 2, p.height * 17 / 20);
    EXPECT_LT(std::max({road.r, road.g, road.b}), 150);
    EXPECT_LT(std::max({road.r, road.g, road.b}) - std::min({road.r, road.g, road.b}), 30);

    // The speed read-out: light glyphs on the dark dial, wherever the layout puts it.
    EXPECT_GT(render->lastFrame().uiIndices, 0);
    engine::Vector2 at;
    ASSERT_TRUE(engine::UiDriver::CentreOf("txtCurrentSpeed", at));
    int ink = 0;
    for (int y = std::max(0, static_cast<int>(at.y) - 20);
         y < std::min(p.height, static_cast<int>(at.y) + 20); ++y)
        for (int x = std::max(0, static_cast<int>(at.x) - 40);
             x < std::min(p.width, static_cast<int>(at.x) + 40); ++x) {
            const Rgb c = p.At(x, y);
            ink += std::min({c.r, c.g, c.b}) > 200;
        }
    EXPECT_GT(ink, 10);
}

// Saves the window's picture when CARDRIVE_SHOTS is set (a folder), for looking at the screens.
void MaybeSave(engine::Window& window, const char* name) {
    if (const char* dir = std::getenv("CARDRIVE_SHOTS"))
        window.SavePng(std::string(dir) + "/" + name + ".png");
}

TEST_F(RaceRenderTest, PauseAndResultsScreensDrawOverTheRace) {
    // Past the countdown, whose outlined digits stand in the middle of the view.
    for (int i = 0; i < 200; ++i) engine->Frame(1.0f / 60.0f);
    auto centre = [this] {
        Picture p{window->width(), window->height(), window->ReadPixels()};
        return p.At(p.width / 2, p.height / 2);
    };
    const Rgb road = centre();

    ASSERT_TRUE(engine::UiDriver::Click("btnPause"));
    engine->Frame(1.0f / 60.0f);
    ASSERT_TRUE(engine::UiDriver::IsActive("imgPause"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    MaybeSave(*window, "pause");
    const Rgb paused = centre();
    EXPECT_FALSE(Near(paused, road, 12)) << "the pause page covers the middle of the view";
    EXPECT_LT(std::max({paused.r, paused.g, paused.b}), 90);  // the dark panel, not the bright sky or road

    ASSERT_TRUE(engine::UiDriver::Click("btnShowSet"));
    engine->Frame(1.0f / 60.0f);
    ASSERT_TRUE(engine::UiDriver::IsActive("imgSet"));
    MaybeSave(*window, "settings");
    ASSERT_TRUE(engine::UiDriver::Click("btnCloseSet"));
    ASSERT_TRUE(engine::UiDriver::Click("btnResume"));
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::UiDriver::IsActive("imgPause"));

    OverView::Instance->UpdateOverInfo(125, 350, 300, 2.46f, 25, 17.5f);
    OverView::Instance->Show2();
    engine->Frame(1.0f / 60.0f);
    ASSERT_TRUE(engine::UiDriver::IsActive("imgOver"));
    MaybeSave(*window, "results");
    EXPECT_EQ(engine::UiDriver::TextOf("txtDistance"), "2.5");
    const Rgb results = centre();
    EXPECT_LT(std::max({results.r, results.g, results.b}), 90);
}

}  // namespace
}  // namespace contenttest
