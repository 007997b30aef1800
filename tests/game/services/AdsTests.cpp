// The advert facade over the three network stand-ins: the order of the full-screen chains for each
// draw, the first attempt of the process, the two-second watch over a continuation whose advert
// never reports opening, rewarded videos and their rewards, and the interstitial network's log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/progress/PlayerManager.h"
#include "game/services/AdmobAds.h"
#include "game/services/Ads.h"
#include "game/services/AdsManager.h"
#include "game/services/ChartboostAds.h"
#include "game/services/GameManager.h"
#include "game/services/VideoAds.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/OverView.h"
#include "game/vehicle/LineCarControl.h"
#include "platform/ads/InterstitialNetwork.h"
#include "platform/ads/VideoNetwork.h"
#include "tests/game/AdsFixture.h"

namespace {

using engine::UiDriver;
using platform::ads::InterstitialAd;
using platform::ads::InterstitialNetwork;
using platform::ads::Network;
using platform::ads::RewardBasedVideoAd;

// The location name handed to the interstitial network throughout. The expected log lines spell it
// out as Default, so the two must agree.
const std::string kDefault = InterstitialNetwork::kDefaultLocation;

// Adds table support to AdsFixture. A row normally goes Restart, then Fill, then StartWithAds,
// since the fills have to be in place when the game starts; the readers below are used after that.
class AdsTest : public AdsFixture {
protected:
    // Which networks have something to show, before the game starts.
    void Fill(float main, float interstitial, float video) {
        // The index picks the network: 0 main, 1 interstitial, 2 plain video. The rows use 1 for a
        // network that has an advert and 0 for one that has none.
        content::AdNetworks::options.networkFill[0] = main;
        content::AdNetworks::options.networkFill[1] = interstitial;
        content::AdNetworks::options.networkFill[2] = video;
    }
    // A fresh process for the next row of a table.
    void Restart() {
        // Calls the fixture's own hooks by hand, so one TEST_F can hold several processes in turn.
        // The framework still runs its own TearDown at the end, and that one closes the last
        // process opened here.
        TearDown();
        SetUp();
        // HasLog and Count must see the current row alone; a line left by the row before would
        // satisfy an expectation that this row did not meet.
        logged.clear();
    }
    // Tells the kinds of advert apart on screen: "Video" for the plain video, "Advert" for the
    // full-screen ones, and an empty text when none is up.
    static std::string Caption() { return UiDriver::TextOf("txtAdNetwork"); }
    int Coins() const { return PlayerManager::Get().Coins(); }
    // An empty text stands for no message window, so a message that never came shows up as a
    // failed comparison and not as a null pointer.
    std::string LastMessage() const {
        return MessageWindow::Instance ? MessageWindow::Instance->txt->text : "";
    }
    // Game seconds from `from` until `done` holds, stepping frames; -1 when it never does in `limit`.
    float GameSecondsUntil(const std::function<bool()>& done, float limit = 5) {
        // The result is in game time, which stands still under an advert, while the limit is
        // counted in frames. A limit of 5 allows at most 300 frames, so the loop ends even if the
        // game clock never moves.
        const float from = engine::Time::time();
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) Frames(1);
        return done() ? engine::Time::time() - from : -1;
    }
};

// Draw 0 would normally begin with the interstitial network, as the table of draws further down
// shows. Here the main network's advert is spent instead, because showAdsCount has not yet counted
// an attempt.
TEST_F(AdsTest, TheFirstAttemptOfTheProcessTriesTheMainNetworkWhateverTheDraw) {
    StartWithAds();
    ASSERT_TRUE(AdmobAds::interstitial->IsLoaded());
    ASSERT_TRUE(InterstitialNetwork::HasInterstitial(kDefault));
    int runs = 0;
    Ads::ads->showAllAds([&] { ++runs; }, 0);
    EXPECT_EQ(AdmobAds::interstitial->status(), InterstitialAd::Status::Spent);
    EXPECT_TRUE(InterstitialNetwork::HasInterstitial(kDefault));  // the other network kept its advert
    EXPECT_TRUE(AdUp());
    EXPECT_EQ(Ads::showAdsCount, 1);
    // The main network reports its opening in a later frame, and the continuation waits for that
    // report, so runs is read only after these frames.
    Frames(2);
    EXPECT_EQ(runs, 1);
    // Names the path that ran the continuation: the opening report, and not the two-second watch,
    // which logs a CheckTimeOut line.
    EXPECT_TRUE(HasLog("ads", "HandleOnAdOpened +OnEventTrg"));
}

// Both draws are tried because each walks the networks in its own order, and each must come out at
// the end of an empty chain with the continuation run exactly once.
TEST_F(AdsTest, WithNothingLoadedAnywhereTheContinuationRunsAtOnceAndTheNetworksLoadAgain) {
    for (int r : {1, 0}) {
        SCOPED_TRACE(r);
        Restart();
        StartWithAds(0);
        Ads::showAdsCount = 1;  // let the draw decide
        // Taken before the attempt, so the larger count afterwards proves that new lines were
        // written and does not rest on those left from the start.
        const int failedBefore =
            Count(engine::LogLevel::Log, "ads");  // the interstitial network logs each failed cache
        int runs = 0;
        Ads::ads->showAllAds([&] { ++runs; }, r);
        // Read before any frame has run: with no advert to wait for, the continuation has to run
        // inside the call itself.
        EXPECT_EQ(runs, 1);
        ASSERT_TRUE(AdmobAds::interstitial0);
        // Also read before a frame runs, so the new load must have been started by the failed
        // attempt and not by a later update.
        EXPECT_EQ(AdmobAds::interstitial0->status(), InterstitialAd::Status::Loading);
        Frames(10);
        EXPECT_FALSE(AdUp());
        EXPECT_EQ(runs, 1);
        EXPECT_GT(Count(engine::LogLevel::Log, "ads"), failedBefore);
        EXPECT_TRUE(HasLog("ads", "didFailToLoadInterstitial: NO_AD_FOUND at location Default"));
        // An attempt is counted even if no advert came up, so the 1 set above becomes 2.
        EXPECT_EQ(Ads::showAdsCount, 2);
    }
}

// Which advert each draw shows, for each set of networks with something ready.
TEST_F(AdsTest, EachDrawWalksItsChainToTheFirstNetworkWithAnAdvert) {
    enum class Shown { Main, Interstitial, Video, None };
    const struct {
        int r;
        float main, interstitial, video;
        Shown shown;
        bool runsAtOnce;  // else when the main network's advert opens
    } cases[] = {
        {0, 1, 1, 1, Shown::Interstitial, true}, {0, 1, 0, 1, Shown::Main, false},
        {0, 0, 0, 1, Shown::Video, true},  // the main network ran it, having nothing
        {0, 0, 0, 0, Shown::None, true},         {1, 1, 1, 1, Shown::Main, false},
        {1, 0, 1, 1, Shown::Interstitial, true}, {1, 0, 0, 1, Shown::Video, true},
        {1, 0, 0, 0, Shown::None, true},
    };
    // Read together, the rows give the two orders. Draw 0 asks interstitial, main, video: with
    // fills 1, 0, 1 the main advert shows although a video is ready. Draw 1 asks main,
    // interstitial, video: with fills 0, 1, 1 the interstitial shows.
    for (const auto& c : cases) {
        SCOPED_TRACE("r=" + std::to_string(c.r) + " main=" + std::to_string(c.main) +
                     " interstitial=" + std::to_string(c.interstitial) + " video=" + std::to_string(c.video));
        Restart();
        Fill(c.main, c.interstitial, c.video);
        StartWithAds(1);
        // Marks the first attempt as already made. With the count at 0 the first row, draw 0 with
        // all networks filled, would show the main advert and not the interstitial one.
        Ads::showAdsCount = 1;
        int runs = 0;
        Ads::ads->showAllAds([&] { ++runs; }, c.r);
        // Checked straight after the call and again after three frames. The first check separates
        // a continuation that ran at once from one waiting for the main advert to open; the second
        // shows that neither kind runs twice.
        EXPECT_EQ(runs, c.runsAtOnce ? 1 : 0);
        Frames(3);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(AdUp(), c.shown != Shown::None);
        // A main slot turns Spent once it has been shown. The slot object exists even when its
        // network has nothing to offer, so its status can be read in every row.
        const bool mainShown = AdmobAds::interstitial->status() == InterstitialAd::Status::Spent;
        EXPECT_EQ(mainShown, c.shown == Shown::Main);
        EXPECT_EQ(HasLog("ads", "didDisplayInterstitial: Default"), c.shown == Shown::Interstitial);
        // The plain video is recognised by its caption, the interstitial by its log line and the
        // main advert by its slot. Comparing all three in each row also proves that the other two
        // stayed away.
        EXPECT_EQ(Caption() == "Video", c.shown == Shown::Video);
    }
}

TEST_F(AdsTest, AnAdvertThatNeverReportsOpeningRunsItsContinuationAfterTwoSeconds) {
    // The last argument switches off the opening report, so the watch is the one thing left that
    // can run the continuation.
    StartWithAds(1, 0.1f, false);
    int runs = 0;
    const float shownAt = engine::Time::time();
    Ads::ads->showAllAds([&] { ++runs; }, 1);
    ASSERT_TRUE(AdUp());
    Seconds(1);  // the player looks at the advert: the game is paused under it
    // The clock has not moved at all, so the second spent looking at the advert does not count
    // towards the two seconds of the watch.
    EXPECT_EQ(engine::Time::time(), shownAt);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(PressClose());
    const float after = GameSecondsUntil([&] { return runs > 0; });
    // The advert is closed by now, so the measured time is the watch itself. The upper bound
    // leaves 0.2 s, or 12 frames, for the frame in which the watch notices.
    EXPECT_GE(after, 2.0f);
    EXPECT_LE(after, 2.2f);
    EXPECT_TRUE(HasLog("ads", "CheckTimeOut OnEventTrg"));
    // Longer than a whole watch, so a second firing would have time to show itself in the count.
    Seconds(3);
    EXPECT_EQ(runs, 1);
}

// The row without opening reports is the one in the name. The other is its contrast: there the
// first continuation has already run when the second attempt comes, so nothing is left to be
// replaced.
TEST_F(AdsTest, ASecondAttemptWithinTwoSecondsReplacesAContinuationWhoseAdvertHasNotOpened) {
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened);
        Restart();
        StartWithAds(1, 0.1f, opened);
        int first = 0, second = 0;
        Ads::ads->showAllAds([&] { ++first; }, 1);
        // Gives the opening report its chance, when reports are on, before the advert is closed.
        Frames(2);
        ASSERT_TRUE(PressClose());
        Frames(12);  // 0.2 s: the next slot has loaded
        Ads::ads->showAllAds([&] { ++second; }, 1);
        ASSERT_TRUE(AdUp());
        ASSERT_TRUE(PressClose());
        const float after = GameSecondsUntil([&] { return second > 0; });
        if (opened) {
            EXPECT_LT(after, 0.1f);
        } else {
            // The first watch has used up about 0.2 s by the second attempt and would end some 1.8
            // s later. At least 2.0 s therefore means the second attempt began a count of its own.
            EXPECT_GE(after, 2.0f);
            EXPECT_LE(after, 2.2f);
        }
        Seconds(3);
        // Three more seconds are enough for a forgotten first continuation to fire. Without an
        // opening report it must stay at 0, since its place was taken; with one it ran at its own
        // opening.
        EXPECT_EQ(first, opened ? 1 : 0);
        EXPECT_EQ(second, 1);
    }
}

// Shows three adverts in a row, each closed and followed by time to load, and checks that no slot
// comes up twice running.
TEST_F(AdsTest, TheSlotsShowInRotation) {
    StartWithAds();
    std::vector<std::shared_ptr<InterstitialAd>> shown;
    for (int i = 0; i < 3; ++i) {
        // Both slots are copied before the call, which may change the statics. The shared pointers
        // also keep the adverts alive, so a later advert can't reuse an old address and look like
        // the same one.
        const auto a = AdmobAds::interstitial, b = AdmobAds::interstitial2;
        Ads::ads->showAllAds([] {}, 1);
        // Picks out the slot this call has just spent. It is the first slot if that is Spent and
        // was not the pick of the round before, and otherwise the second. Without the comparison,
        // a slot still Spent from the last round would be taken again.
        shown.push_back(a && a->status() == InterstitialAd::Status::Spent &&
                                a != (shown.empty() ? nullptr : shown.back())
                            ? a
                            : b);
        Frames(2);
        ASSERT_TRUE(PressClose());
        // Time for the spent slot to load again; the check after the loop expects an advert to be
        // ready.
        Frames(12);
    }
    EXPECT_EQ(shown[0]->status(), InterstitialAd::Status::Spent);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_TRUE(AdmobAds::CheckInterstitialLoaded());
}

TEST_F(AdsTest, ARewardedVideoWithNeitherNetworkReadyTellsThePlayerAndStartsTheMainLoad) {
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        Restart();
        StartWithAds(0);
        const int coins = Coins();
        AdsManager::GetFreeCoins(r);
        // Read before any frame runs, so the load was started by the request for coins itself. The
        // player gets the message now, and a later request can find a video.
        EXPECT_EQ(RewardBasedVideoAd::Instance().status(), RewardBasedVideoAd::Status::Loading);
        Frames(3);
        EXPECT_FALSE(AdUp());
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(LastMessage(), AdsManager::kNoVideo);
    }
}

// Rewards in the garage: how each network's video ends and what the player gets.
TEST_F(AdsTest, RewardedVideosPayFiveThousandCoinsInTheGarageAsEachNetworkSays) {
    // The networks differ on a video closed early. The main one pays 5000 even when closed after 1
    // s of 3, while the plain video pays nothing unless it is watched to the end.
    const struct {
        const char* name;
        int r;
        float main, video;
        float closeAfter;  // real seconds (the video runs 3)
        int paid;
        const char* line;  // a log line the end leaves ("" none)
        engine::LogLevel level;
    } cases[] = {
        {"main closed early", 1, 1, 0, 1.0f, 5000, "", engine::LogLevel::Log},
        {"main watched", 1, 1, 0, 3.5f, 5000, "", engine::LogLevel::Log},
        {"video watched", 0, 0, 1, 3.5f, 5000, "", engine::LogLevel::Log},
        {"video skipped", 0, 0, 1, 1.0f, 0, "Video was skipped.", engine::LogLevel::Warning},
        {"main first, video second", 1, 0, 1, 1.0f, 0, "Video was skipped.", engine::LogLevel::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The interstitial network stays empty because this path does not use it. In the last row
        // the draw asks for the main network, which has nothing, and so the plain video plays and
        // is skipped.
        Fill(c.main, 0, c.video);
        StartWithAds(1);
        // Taken after the start and right before the request, so the difference below is what the
        // video paid and nothing else.
        const int coins = Coins();
        AdsManager::GetFreeCoins(c.r);
        ASSERT_TRUE(AdUp());
        Seconds(c.closeAfter);
        ASSERT_TRUE(PressClose());
        Frames(3);
        EXPECT_EQ(Coins(), coins + c.paid);
        if (c.paid) {
            EXPECT_EQ(LastMessage(), "Got 5000 Coins.");
        }
        // An empty line means there is nothing to look for. The skipped rows expect exactly one
        // warning, so a second report of the same skip would fail as well.
        if (*c.line) {
            EXPECT_EQ(Count(c.level, "ads"), 1) << c.line;
            EXPECT_TRUE(HasLog("ads", c.line));
        }
        // A next video can be expected only where the main network has something to give; the ten
        // frames are for its loading.
        if (c.main > 0) {
            Frames(10);
            EXPECT_TRUE(RewardBasedVideoAd::Instance().IsLoaded());  // the next video loaded
        }
    }
}

// The garage's FREE COINS button, pressed as a player does, through to the coins on screen.
TEST_F(AdsTest, TheGaragesFreeCoinsButtonPaysFiveThousandAfterTheVideo) {
    // With one network filled, the video comes from the main network whichever one the button asks
    // first. That network pays on an early close, so one second of watching is enough below.
    Fill(1, 0, 0);
    StartWithAds(1);
    ASSERT_TRUE(UiDriver::Click("btnPlay"));
    Frames(2);
    ASSERT_TRUE(UiDriver::Click("ShopView/btnClose"));  // the gift offer a new player meets first
    // Read once the gift offer is closed, so that nothing but the video lies between this count
    // and the next.
    const int coins = Coins();
    ASSERT_TRUE(UiDriver::Click("CarsView/btnGetFree"));
    ASSERT_TRUE(AdUp());
    EXPECT_FALSE(UiDriver::Clickable("CarsView/btnNext"));  // the advert covers the garage
    Seconds(1);
    ASSERT_TRUE(PressClose());
    Frames(2);
    EXPECT_EQ(Coins(), coins + 5000);
    // The label is checked apart from the stored coins, since it has to be refreshed while the
    // garage stays open.
    EXPECT_EQ(UiDriver::TextOf("CarsView/txtPlayerCoin"), std::to_string(coins + 5000));
    EXPECT_EQ(LastMessage(), "Got 5000 Coins.");
}

TEST_F(AdsTest, TheInterstitialNetworksCompletedVideoPaysAndCachesTheNext) {
    StartWithAds();
    // The video is cached and shown on the network directly, past the facade and GetFreeCoins. The
    // coins can therefore come only from the listener's answer to the network's callbacks.
    InterstitialNetwork::CacheRewardedVideo(kDefault);
    Frames(10);
    ASSERT_TRUE(InterstitialNetwork::HasRewardedVideo(kDefault));
    const int coins = Coins();
    InterstitialNetwork::ShowRewardedVideo(kDefault);
    Frames(2);
    ASSERT_TRUE(AdUp());
    // Just past the video's three seconds, so it counts as completed and not as skipped.
    Seconds(3.2f);
    ASSERT_TRUE(PressClose());
    Frames(2);
    EXPECT_EQ(Coins(), coins + 5000);
    EXPECT_TRUE(HasLog("ads", "didCompleteRewardedVideo: reward 5000 at location Default"));
    Frames(10);
    // The test asked for one video only, so this second one was cached by the game after the first
    // had ended.
    EXPECT_TRUE(InterstitialNetwork::HasRewardedVideo(kDefault));
}

TEST_F(AdsTest, TheInterstitialNetworksQuestionsAreAnsweredByTheScenesSwitches) {
    StartWithAds();
    // This switch is what the listener answers when the network asks whether it may display.
    // Turned off, the network drops an advert it already holds.
    ChartboostAds::chartboostAds->showInterstitial = false;
    Ads::showAdsCount = 1;
    int runs = 0;
    Ads::ads->showAllAds([&] { ++runs; }, 0);
    // The refusal does not come back to the facade, so it does not move on to the main network
    // either: the continuation runs at once and no advert appears.
    EXPECT_EQ(runs, 1);  // the network took its advert: the facade goes on
    Frames(3);
    EXPECT_FALSE(AdUp());
    EXPECT_TRUE(HasLog("ads", "shouldDisplayInterstitial @Default : False"));
}

TEST_F(AdsTest, EveryCallbackWritesItsLineAndTheHistoryKeepsTheNewestTwenty) {
    StartWithAds();
    ChartboostAds& cb = *ChartboostAds::chartboostAds;
    using E = platform::ads::CBImpressionError;
    // The callbacks are called on the listener itself, without the network, so that each line can
    // be compared in full, including the small differences in wording between them.
    const struct {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { cb.didInitialize(true); }, "didInitialize: True"},
        {[&] { cb.didFailToLoadInterstitial("L", E::NoAdFound); },
         "didFailToLoadInterstitial: NO_AD_FOUND at location L"},
        {[&] { cb.didDismissInterstitial("L"); }, "didDismissInterstitial: L"},
        {[&] { cb.didCloseInterstitial("L"); }, "didCloseInterstitial: L"},
        {[&] { cb.didClickInterstitial("L"); }, "didClickInterstitial: L"},
        {[&] { cb.didCacheInterstitial("L"); }, "didCacheInterstitial: L"},
        {[&] { cb.shouldDisplayInterstitial("L"); }, "shouldDisplayInterstitial @L : True"},
        {[&] { cb.didDisplayInterstitial("L"); }, "didDisplayInterstitial: L"},
        {[&] { cb.didFailToLoadMoreApps("L", E::Internal); },
         "didFailToLoadMoreApps: INTERNAL at location: L"},
        {[&] { cb.didDismissMoreApps("L"); }, "didDismissMoreApps at location: L"},
        {[&] { cb.didCloseMoreApps("L"); }, "didCloseMoreApps at location: L"},
        {[&] { cb.didClickMoreApps("L"); }, "didClickMoreApps at location: L"},
        {[&] { cb.didCacheMoreApps("L"); }, "didCacheMoreApps at location: L"},
        {[&] { cb.shouldDisplayMoreApps("L"); }, "shouldDisplayMoreApps at location: L: True"},
        {[&] { cb.didDisplayMoreApps("L"); }, "didDisplayMoreApps: L"},
        {[&] { cb.didFailToRecordClick("L", platform::ads::CBClickError::UriInvalid); },
         "didFailToRecordClick: URI_INVALID at location: L"},
        {[&] { cb.didFailToLoadRewardedVideo("L", E::NoAdFound); },
         "didFailToLoadRewardedVideo: NO_AD_FOUND at location L"},
        {[&] { cb.didDismissRewardedVideo("L"); }, "didDismissRewardedVideo: L"},
        {[&] { cb.didCloseRewardedVideo("L"); }, "didCloseRewardedVideo: L"},
        {[&] { cb.didClickRewardedVideo("L"); }, "didClickRewardedVideo: L"},
        {[&] { cb.didCacheRewardedVideo("L"); }, "didCacheRewardedVideo: L"},
        {[&] { cb.shouldDisplayRewardedVideo("L"); }, "shouldDisplayRewardedVideo @L : True"},
        {[&] { cb.didCompleteRewardedVideo("L", 7); }, "didCompleteRewardedVideo: reward 7 at location L"},
        {[&] { cb.didDisplayRewardedVideo("L"); }, "didDisplayRewardedVideo: L"},
        {[&] { cb.didCacheInPlay("L"); }, "didCacheInPlay called: L"},
        {[&] { cb.didFailToLoadInPlay("L", E::NoAdFound); },
         "didFailToLoadInPlay: NO_AD_FOUND at location: L"},
        {[&] { cb.didPauseClickForConfirmation(); }, "didPauseClickForConfirmation called"},
        {[&] { cb.willDisplayVideo("L"); }, "willDisplayVideo: L"},
    };
    // Keeps the table complete: a row lost in an edit fails here and does not quietly go
    // unchecked.
    ASSERT_EQ(std::size(cases), 28u);
    for (const auto& c : cases) {
        // Emptied before each call, so the history must equal that one line and its line break,
        // which also shows that a callback writes no second line.
        cb.delegateHistory.clear();
        c.call();
        EXPECT_TRUE(HasLog("ads", c.line)) << c.line;
        EXPECT_EQ(cb.delegateHistory, std::string(c.line) + "\n");
    }

    cb.delegateHistory.clear();
    for (int i = 1; i <= 21; ++i) cb.didCacheInterstitial(std::to_string(i));
    std::string expected;
    for (int i = 21; i >= 2; --i) expected += "didCacheInterstitial: " + std::to_string(i) + "\n";
    EXPECT_EQ(cb.delegateHistory, expected);
}

TEST_F(AdsTest, TheInterstitialNetworkIsSetUpAsTheSceneSays) {
    StartWithAds();
    EXPECT_TRUE(HasLog("ads", "Is Initialized: True"));
    EXPECT_EQ(InterstitialNetwork::mediation(), "AdMob 1.0");
    EXPECT_TRUE(HasLog("ads", "didInitialize: True"));
    EXPECT_EQ(InterstitialNetwork::listenerCount(), 1);
    // Disabling takes the listener off the network and enabling puts it back. The count must
    // return to exactly 1, since a second registration would bring each callback twice.
    ChartboostAds::chartboostAds->SetEnabled(false);
    EXPECT_EQ(InterstitialNetwork::listenerCount(), 0);
    ChartboostAds::chartboostAds->SetEnabled(true);
    EXPECT_EQ(InterstitialNetwork::listenerCount(), 1);
}

TEST_F(AdsTest, TheExitChainTriesTheInterstitialNetworkThenThePlainVideoThenTheMainNetwork) {
    const struct {
        float main, interstitial, video;
        bool answer;
        const char* caption;  // the advert shown, "" none
    } cases[] = {
        {1, 1, 1, true, "Advert"},
        {1, 0, 1, true, "Video"},
        {1, 0, 0, false, "Advert"},
        {0, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        Restart();
        Fill(c.main, c.interstitial, c.video);
        StartWithAds(1);
        int runs = 0;
        // The answer is true only when the interstitial or the plain video took the call. In the
        // third row the main network does show an advert and the answer is still false. It also
        // tells the first row from the third, as both have the caption "Advert".
        EXPECT_EQ(Ads::ads->showChartboost2([&] { ++runs; }), c.answer);
        Frames(3);
        // The continuation runs once in each row, even when no network has an advert, so leaving
        // the game does not depend on one. The frames before it allow for a main advert that waits
        // to open.
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(Caption(), c.caption);
    }
}

// A crashed run continued by the rewarded video: the whole way through the real race scene.
TEST_F(AdsTest, TheCrashPagesContinuePlaysTheVideoAndTheRunGoesOnWithoutCoins) {
    Fill(1, 0, 0);  // the main network only, so the draw does not matter
    content::SetRaceChoice(0, 0, 0);
    StartWithAds(1);
    Seconds(4);  // the countdown
    GameMgr& gm = GameMgr::Get();
    ASSERT_TRUE(gm.start);
    const int coins = Coins();
    // The crash is staged by setting the flag and calling the handler, so the test needs no real
    // collision.
    gm.over = true;
    gm.CarCollisionOver();
    // The game-over break: the first attempt of the process, shown by the main network.
    Frames(2);
    ASSERT_TRUE(AdUp());
    ASSERT_TRUE(PressClose());
    Seconds(2.5f);  // the crash page freezes the race
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // The crash page may already have paid for the run, so this count, and not the earlier one, is
    // the baseline for showing that the continue video pays nothing.
    const int paid = Coins();
    ASSERT_TRUE(UiDriver::Click("btnFree"));
    ASSERT_TRUE(AdUp());
    Seconds(3.2f);
    ASSERT_TRUE(PressClose());
    Frames(3);
    // Continuing has to undo three things together: hide the crash page, let time run again and
    // clear the over flag. If one were left, the race would stay covered, frozen or finished.
    EXPECT_FALSE(OverView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(gm.over);
    EXPECT_EQ(Coins(), paid);
    EXPECT_GE(paid, coins);
    // The flags alone would not prove that the race goes on, so the car must also cover more than
    // 5 units in the next second.
    const float z = gm.lineCarControl->transform().position().z;
    Seconds(1);
    EXPECT_GT(gm.lineCarControl->transform().position().z, z + 5);
}

}  // namespace
