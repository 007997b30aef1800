// The host's answers on the content's race screens, which freeze the game's time: the results and
// pause screens' RANK and GOALS reach the game service and its screens open over them, and a link
// asked for there is answered by the host's notice, which keeps real time while the game's own
// message window stands still.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiDriver.h"
#include "game/core/GameMgr.h"
#include "game/progress/PlayerManager.h"
#include "game/services/SocialIds.h"
#include "game/ui/GameView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/OverView.h"
#include "game/ui/PauseView.h"
#include "platform/host/HostNotice.h"
#include "platform/social/GameService.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

using engine::UiDriver;
using platform::GameService;
using platform::HostNotice;

class HostRaceTest : public ContentRaceTest {
protected:
    void SetUp() override {
        ContentRaceTest::SetUp();
        ASSERT_TRUE(GameService::Instance);
        GameService::Instance->settings.answer = platform::SignInAnswer::Accept;
        PlayerManager::Get().Score0(44);  // the first mode's record: what RANK and GOALS pass on
        EnterMap(0, Map::Type::One);
        Seconds(3.1f);  // the countdown
    }

    // A crash, past the continue offer and the garage offers, to the frozen results page.
    void ToResults() {
        GameMgr::Instance->over = true;
        GameMgr::Instance->CarCollisionOver();
        Seconds(2.1f);
        ASSERT_EQ(engine::Time::timeScale(), 0);
        ASSERT_TRUE(UiDriver::Click("btnCancel"));
        ASSERT_TRUE(UiDriver::Click("btnClose"));
        std::string why;
        ASSERT_TRUE(UiDriver::Clickable("btnRank", &why)) << why;
    }
    static GameService& Service() { return *GameService::Instance; }
};

TEST_F(HostRaceTest, ResultsRankAndGoalsOpenTheServicesScreensOverTheFrozenResults) {
    ToResults();
    ASSERT_TRUE(UiDriver::Click("btnRank"));
    Frames(2);  // the sign-in answers, then the post
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_EQ(Service().Scores(SocialIds::leaderboard).size(), 1u);
    EXPECT_EQ(Service().Scores(SocialIds::leaderboard)[0].value, 44);
    ASSERT_EQ(Service().openScreen(), GameService::kLeaderboardScreen);
    EXPECT_EQ(UiDriver::TextOf("txtSocialScore1"), "44");
    EXPECT_FALSE(UiDriver::Clickable("btnRestart"));  // the screen covers the results
    ASSERT_TRUE(UiDriver::Click(GameService::kCloseButton));
    Frames(1);

    ASSERT_TRUE(UiDriver::Click("btnLevel"));
    EXPECT_EQ(Service().openScreen(), GameService::kAchievementsScreen);
    for (const std::string* id :
         {&SocialIds::achievement1, &SocialIds::achievement2, &SocialIds::achievement3})
        EXPECT_EQ(Service().Progress(*id), 44) << *id;
    EXPECT_EQ(Service().Progress(SocialIds::achievement4), 0);
    ASSERT_TRUE(UiDriver::Click(GameService::kCloseButton));
    Frames(1);
    EXPECT_TRUE(UiDriver::Clickable("btnRestart"));
    EXPECT_TRUE(OverView::Instance->IsShown());
}

TEST_F(HostRaceTest, PauseRankAndGoalsOpenTheServicesScreens) {
    GameView::Instance->OnBtnPauseClick();
    ASSERT_TRUE(PauseView::Instance->IsShown());
    ASSERT_TRUE(UiDriver::Click("btnRank"));
    Frames(2);
    EXPECT_EQ(Service().openScreen(), GameService::kLeaderboardScreen);
    EXPECT_EQ(UiDriver::TextOf("txtSocialScore1"), "44");
    ASSERT_TRUE(UiDriver::Click(GameService::kCloseButton));
    Frames(1);
    ASSERT_TRUE(UiDriver::Click("btnLevel"));
    EXPECT_EQ(Service().openScreen(), GameService::kAchievementsScreen);
    EXPECT_EQ(UiDriver::TextOf("txtSocialState3"), "UNLOCKED");
    EXPECT_EQ(UiDriver::TextOf("txtSocialState4"), "LOCKED");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(PauseView::Instance->IsShown());
}

TEST_F(HostRaceTest, ALinkOnTheFrozenResultsIsAnsweredByTheHostsNoticeInRealTime) {
    ToResults();
    ASSERT_TRUE(UiDriver::Click("btnGame1"));
    HostNotice* notice = HostNotice::Current();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->txt->text,
              "Recorded, not opened: play.google.com/store/apps/details?id=com.korvane.siblingone");
    // The game's message window would not have grown at all by now: its clock is game time.
    Frames(60);
    ASSERT_EQ(HostNotice::Current(), notice);
    EXPECT_EQ(notice->band->color.a, 0.92f);
    ASSERT_TRUE(MessageWindow::Instance);
    EXPECT_EQ(MessageWindow::Instance->transform().localScale.x, 0);
    // It takes no press: the buttons beside and under it still work.
    EXPECT_TRUE(UiDriver::Clickable("btnRestart"));
    EXPECT_TRUE(UiDriver::Clickable("btnRate"));

    // A second link replaces it; that one goes after its three seconds and the fade.
    ASSERT_TRUE(UiDriver::Click("btnRate"));
    Frames(1);
    ASSERT_NE(HostNotice::Current(), nullptr);
    EXPECT_NE(HostNotice::Current()->txt->text, "");
    Frames(60 * 3 + 12);
    ASSERT_TRUE(HostNotice::Current());
    EXPECT_LT(HostNotice::Current()->band->color.a, 0.92f);  // fading
    Frames(20);
    EXPECT_EQ(HostNotice::Current(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

}  // namespace
