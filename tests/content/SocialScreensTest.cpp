// The leaderboard and achievement service's own screens drawn offscreen at 1280x720 over the real
// garage: the sign-in dialog, the leaderboard, the achievements with locked and unlocked rows. With
// CARDRIVE_SHOTS set to a folder, each is also saved there as a picture for looking at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameProcess.h"
#include "content/SocialService.h"
#include "engine/core/GameObject.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDriver.h"
#include "game/services/GameManager.h"
#include "platform/host/HostBridge.h"
#include "platform/social/GameService.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Picture.h"

namespace contenttest {
namespace {

using platform::GameService;
using testsupport::Picture;
using testsupport::Rgb;

class SocialScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testsupport::OpenOffscreenWindow(1280, 720, error);
        ASSERT_TRUE(window) << error;
        content::SocialService::options.answer = platform::SignInAnswer::Ask;
        process = std::make_unique<GameProcess>(
            ProcessConfig(ProcessMode::Window).DrawInto(*window).SavedInMemory());
        engine = &process->engine();
        ASSERT_TRUE(engine->LoadSceneNow(0));
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        Frames(120);  // the store's start-up message has come and gone
        ASSERT_TRUE(GameService::Instance);
    }
    void TearDown() override {
        process.reset();
        window.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    Picture Shot(const char* name) {
        Picture p{window->width(), window->height(), window->ReadPixels()};
        if (const char* dir = std::getenv("CARDRIVE_SHOTS"))
            window->SavePng(std::string(dir) + "/" + name + ".png");
        return p;
    }
    static int Count(const Picture& p, int x0, int y0, int x1, int y1, bool (*match)(const Rgb&)) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) n += match(p.At(x, y));
        return n;
    }
    static bool Paper(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 240; }
    static bool Gold(const Rgb& c) { return c.r > 220 && c.g > 160 && c.g < 200 && c.b < 70; }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
};

TEST_F(SocialScreensTest, SignInThenTheLeaderboardThenTheAchievements) {
    GameManager::ShowLeaderboardsRequested(4210, 1);
    Frames(2);
    ASSERT_EQ(GameService::Instance->openScreen(), GameService::kSignInDialog);
    const Picture dialog = Shot("social_signin");
    // The panel's paper in the middle of the window, the dimmed garage around it.
    EXPECT_GT(Count(dialog, 340, 220, 940, 500, Paper), 100000);
    EXPECT_EQ(Count(dialog, 0, 0, 300, 720, Paper), 0);

    ASSERT_TRUE(engine::UiDriver::Click(GameService::kSignInButton));
    Frames(1);  // signed in, 4210 posted; the leaderboard opens when the post answers
    for (long long score : {1875LL, 960LL, 12030LL})
        GameService::Instance->ReportScore(score, GameService::Instance->settings.leaderboardId, nullptr);
    Frames(3);
    ASSERT_EQ(GameService::Instance->openScreen(), GameService::kLeaderboardScreen);
    const Picture board = Shot("social_leaderboard");
    EXPECT_EQ(engine::UiDriver::TextOf("txtSocialScore1"), "12030");
    EXPECT_GT(Count(board, 280, 80, 1000, 640, Paper), 100000);
    EXPECT_GT(Count(board, 280, 160, 400, 260, Gold), 20);  // the first place's rank in gold
    ASSERT_TRUE(engine::UiDriver::Click(GameService::kCloseButton));
    Frames(1);

    GameManager::ShowAchievementsRequested(35);
    Frames(1);
    ASSERT_EQ(GameService::Instance->openScreen(), GameService::kAchievementsScreen);
    const Picture goals = Shot("social_achievements");
    // Three gold badges, for the three thresholds 35 is above.
    EXPECT_GT(Count(goals, 300, 80, 400, 640, Gold), 3 * 40 * 40);
    EXPECT_LT(Count(goals, 300, 80, 400, 640, Gold), 4 * 56 * 56);
}

TEST_F(SocialScreensTest, TheShareSheetShowsWhatIsShared) {
    GameManager::ShareOther();
    Frames(90);  // the game's message has come and gone; the sheet stays until it is closed
    ASSERT_TRUE(platform::HostBridge::shareSheetOpen());
    const Picture sheet = Shot("share_sheet");
    EXPECT_GT(Count(sheet, 200, 200, 1080, 520, Paper), 150000);
    ASSERT_TRUE(engine::UiDriver::Click(platform::HostBridge::kShareClose));
    Frames(1);
    EXPECT_FALSE(platform::HostBridge::shareSheetOpen());
}

}  // namespace
}  // namespace contenttest
