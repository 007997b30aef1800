// A scripted headless visit through the advert networks, in this process as `cardrive --headless
// --script` plays it: a race on "Play0" crashes, the game-over advert is closed, the crash page's
// CONTINUE plays the rewarded video, the video is closed at its end, and the car drives on.

#include <gtest/gtest.h>

#include <string>

#include "app/GameProcess.h"
#include "app/Script.h"
#include "content/AdNetworks.h"
#include "content/Scenes.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/progress/PlayerManager.h"
#include "game/ui/OverView.h"
#include "game/vehicle/LineCarControl.h"
#include "platform/ads/AdHost.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(AdsVisitTest, ACrashedRunContinuedByTheRewardedVideoKeepsDriving) {
    testsupport::LogCapture log;
    GameProcess process(ProcessMode::HeadlessRace);
    platform::ads::AdSettings& ads = content::AdNetworks::options;
    ads.fillRate = 1;
    ads.loadDelaySeconds = 0.5f;
    ads.videoSeconds = 2;
    content::SetRaceChoice(0, 0, 0);
    ASSERT_TRUE(process.engine().LoadSceneNow(0));

    // Full throttle from the end of the countdown; the traffic ends the run within seconds, and the
    // game-over advert holds the game still until it is closed.
    const char* text =
        "at 3.2 key Up down\n"
        "at 30 press btnAdClose      # the game-over advert\n"
        "at 33 press btnFree         # CONTINUE on the crash page\n"
        "at 36 press btnAdClose      # the video has run to its end\n";
    std::string error;
    auto script = Script::Parse(text, true, error);
    ASSERT_TRUE(script) << error;
    bool failed = false;
    const long long frames = RunScriptHeadless(process.engine(), std::move(*script), 36 * 60 + 5, failed);
    EXPECT_EQ(frames, 36 * 60 + 5);
    EXPECT_FALSE(failed);
    for (const engine::LogLine& l : log.lines) EXPECT_NE(l.tag, "script") << l.message;
    EXPECT_TRUE(log.Has("game", "Ryx++GameOver (host: a crash ended the run)"));
    EXPECT_TRUE(log.Has("ads", "ShowAdMobRewardVideoShowAdMobRewardVideoShowAdMobRewardVideo"));

    GameMgr& gm = GameMgr::Get();
    EXPECT_FALSE(platform::ads::AdHost::showing());
    EXPECT_FALSE(OverView::Instance->IsShown());
    EXPECT_FALSE(gm.over);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(gm.lineCarControl);
    const float z = gm.lineCarControl->transform().position().z;
    for (int i = 0; i < 30; ++i) process.engine().Frame(1.0f / 60.0f);
    EXPECT_GT(gm.lineCarControl->transform().position().z, z + 5);
}

}  // namespace
