// The race as a player sees it, drawn offscreen at 1280x720: the chase view at speed, boost, a crash
// the moment after impact, the rear mirror in the chase and high views and under the panels, and the
// driver's seat by day and by night. With CARDRIVE_SHOTS=DIR each scene is also saved as a picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameProcess.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDriver.h"
#include "game/core/GameMgr.h"
#include "game/core/RaceChoice.h"
#include "game/progress/SetManager.h"
#include "game/ui/OverView.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/CarAI.h"
#include "game/world/PoolW.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Picture.h"

namespace contenttest {
namespace {

using testsupport::Picture;
using testsupport::Rgb;

constexpr float kFrame = 1.0f / 50.0f;  // one fixed step per frame

class RaceLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testsupport::OpenOffscreenWindow(1280, 720, error);
        ASSERT_TRUE(window) << error;
        process = std::make_unique<GameProcess>(
            ProcessConfig(ProcessMode::Window).DrawInto(*window).SavedInMemory());
        engine = &process->engine();
        ASSERT_TRUE(engine->LoadSceneNow(0));
    }
    void TearDown() override {
        process.reset();
        window.reset();
    }

    // Enters map `map` in `mode` with the view and mirror stored as the player left them, and runs
    // the countdown.
    void Race(int map, int view, bool mirror, Map::Type mode = Map::Type::No, int car = 0) {
        RaceChoice::Apply(car, map, mode);
        SetManager::Get().CameraType(view);
        SetManager::Get().UseMirrors(mirror);
        ASSERT_TRUE(engine->LoadSceneNow("Play" + std::to_string(map)));
        Frames(160);
        ASSERT_TRUE(GameMgr::Instance->start);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Holds the car at `kmh` for `n` frames, straight ahead.
    void Cruise(float kmh, int n) {
        LineCarControl& car = Car();
        car.MaxSpeed = std::max(car.MaxSpeed, kmh + 10);
        for (int i = 0; i < n; ++i) {
            car.speed = kmh / 3.6f;
            engine->Frame(kFrame);
        }
    }
    static LineCarControl& Car() { return *GameMgr::Instance->lineCarControl; }
    Picture Shot(const char* name) {
        Picture p{window->width(), window->height(), window->ReadPixels()};
        if (const char* dir = std::getenv("CARDRIVE_SHOTS"))
            window->SavePng(std::string(dir) + "/" + name + ".png");
        return p;
    }
    // A traffic car from the pool, placed `ahead` units in front of the player in its lane.
    static CarAI* TrafficAhead(float ahead, float speed) {
        CarAI* ai = PoolW::Instance->GetAICar();
        if (!ai) return nullptr;
        const engine::Vector3 p = Car().transform().position();
        ai->transform().SetPosition({p.x, 0, p.z + ahead});
        ai->transform().SetRotation(engine::Quaternion::identity());
        ai->BeforeGetObject();
        ai->transform().SetRotation(engine::Quaternion::identity());
        ai->speed = speed;
        return ai;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
};

// Pixels in the lower middle of the picture, behind the car, that are the flame's warm glow: bright,
// yellow to orange, unlike the road, the lane lines, the shadow and the red paint.
int FlamePixels(const Picture& p) {
    int n = 0;
    for (int y = p.height * 7 / 10; y < p.height; ++y)
        for (int x = p.width / 2 - 200; x < p.width / 2 + 200; ++x) {
            const Rgb c = p.At(x, y);
            n += c.r > 200 && c.g > 100 && c.r - c.b > 70 ? 1 : 0;
        }
    return n;
}

TEST_F(RaceLookTest, ChaseViewAtSpeedAndBoosting) {
    Race(0, 0, false);
    Cruise(60, 100);
    Shot("speed60_view0");
    Cruise(150, 100);
    const int calm = FlamePixels(Shot("speed150_view0"));
    Car().Fuel = 3;
    GameMgr::Instance->useFull = true;
    GameMgr::Instance->CarFull(true);
    for (int i = 0; i < 40; ++i) engine->Frame(kFrame);
    const int boosting = FlamePixels(Shot("boost_view0"));
    // The flame shows at the pipes, in plain sight of the chase view.
    EXPECT_LT(calm, 50);
    EXPECT_GT(boosting, 400);
}

TEST_F(RaceLookTest, ACrashTheMomentAfterImpact) {
    Race(0, 0, false, Map::Type::One);
    Cruise(120, 20);
    ASSERT_TRUE(TrafficAhead(30, 8));
    for (int i = 0; i < 200 && !GameMgr::Instance->over; ++i) Cruise(120, 1);
    ASSERT_TRUE(GameMgr::Instance->over);
    Frames(6);
    EXPECT_TRUE(engine->FindObject("CrashSpot"));
    EXPECT_TRUE(engine->FindObject("Wreck"));
    EXPECT_TRUE(engine->FindObject("Spark"));
    Shot("crash_after_impact");
    Frames(16);
    Shot("crash_later");
}

TEST_F(RaceLookTest, MirrorInTheChaseAndHighViews) {
    for (int view : {0, 2}) {
        Race(0, view, true);
        Cruise(100, 150);
        const Picture p = Shot(view == 0 ? "mirror_view0" : "mirror_view2");
        // The horizon runs below the mirror's strip: just under its frame, across its width, sky.
        const Rgb sky = testsupport::Bytes(engine::RenderSettings::Current().skyColor);
        int skyPixels = 0, n = 0;
        for (int x = p.width / 2 - 160; x < p.width / 2 + 160; x += 4, ++n)
            skyPixels += testsupport::Near(p.At(x, 122), sky, 40) ? 1 : 0;
        EXPECT_GT(skyPixels, n * 8 / 10) << "view " << view;
    }
}

// The mean brightness of the mirror's picture (its strip at the top centre, inside the frame).
float MirrorBrightness(const Picture& p) {
    const int w = 336, h = 96, x0 = (p.width - w) / 2, y0 = 10;
    long sum = 0, n = 0;
    for (int y = y0 + 6; y < y0 + h - 6; y += 2)
        for (int x = x0 + 6; x < x0 + w - 6; x += 2) {
            const Rgb c = p.At(x, y);
            sum += c.r + c.g + c.b;
            ++n;
        }
    return static_cast<float>(sum) / static_cast<float>(3 * n);
}

TEST_F(RaceLookTest, TheMirrorSitsUnderThePausePageAndTheResults) {
    Race(0, 0, true, Map::Type::One);
    Cruise(100, 50);
    const float racing = MirrorBrightness(Shot("mirror_racing"));
    ASSERT_GT(racing, 60) << "the mirror shows a picture";

    ASSERT_TRUE(engine::UiDriver::Click("btnPause"));
    Frames(2);
    ASSERT_TRUE(engine::UiDriver::IsActive("imgPause"));
    EXPECT_LT(MirrorBrightness(Shot("pause_mirror")), racing * 0.7f)
        << "dimmed with the view behind the page";
    ASSERT_TRUE(engine::UiDriver::Click("btnResume"));
    Frames(2);
    EXPECT_GT(MirrorBrightness(Picture{window->width(), window->height(), window->ReadPixels()}),
              racing * 0.8f);

    OverView::Instance->UpdateOverInfo(125, 350, 300, 2.46f, 25, 17.5f);
    OverView::Instance->Show2();
    Frames(2);
    ASSERT_TRUE(engine::UiDriver::IsActive("imgOver"));
    EXPECT_LT(MirrorBrightness(Shot("results_mirror")), racing * 0.7f)
        << "dimmed with the view behind the page";
}

TEST_F(RaceLookTest, DriversSeatByDayAndNight) {
    for (int map : {0, 2}) {
        Race(map, 3, true);
        Cruise(90, 100);
        const Picture p = Shot(map == 0 ? "cockpit_day" : "cockpit_night");
        // The gauges, low in the middle of the view, glow even in the night map's dark cabin.
        int lit = 0;
        for (int y = p.height * 2 / 3; y < p.height * 9 / 10; ++y)
            for (int x = p.width / 2 - 160; x < p.width / 2 + 160; ++x) {
                const Rgb c = p.At(x, y);
                lit += c.r + c.g + c.b > 540 ? 1 : 0;
            }
        EXPECT_GT(lit, 6000) << "map " << map;
    }
}

}  // namespace
}  // namespace contenttest
