// The advert network stand-ins on a bare engine with widgets: events on later frames only, loads
// that fill by the settings and the same way under one seed, one advert on screen at a time, and
// the results of the video network.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"
#include "platform/ads/AdHost.h"
#include "platform/ads/InterstitialNetwork.h"
#include "platform/ads/MainAdNetwork.h"
#include "platform/ads/VideoNetwork.h"

namespace {

using namespace platform::ads;

// Exercises the advert networks on an engine that holds only an event system and the AdPump
// object. A call to load, show or initialize changes state at once, but its callbacks arrive on a
// later frame, so the tests check before and after Frames. The networks share the static AdHost,
// with its settings and the one advert on screen; each test adjusts those settings before it loads
// anything. Closing goes through a click on the host's close button, as a player would do it.
class AdNetworksTest : public ::testing::Test {
protected:
    AdNetworksTest() {
        engine.AddSystem(std::make_unique<engine::EventSystem>());
        engine::GameObject::Create("AdPump")->AddComponent<AdPump>();
        // Every load fills unless a test lowers this, so the fill draw cannot upset tests about
        // order and timing.
        AdHost::settings.fillRate = 1;
        AdHost::settings.loadDelaySeconds = 0.5f;
        AdHost::settings.videoSeconds = 1;
    }
    ~AdNetworksTest() override {
        // Objects go first, while the static state they may use still stands; the reset then keeps
        // settings and adverts from leaking into the next test.
        engine.DestroyAllObjects();
        engine::StaticReset::RunAll();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    engine::Engine engine;
};

TEST_F(AdNetworksTest, ALoadAnswersAfterItsDelayOnALaterFrame) {
    InterstitialAd ad("unit");
    int loaded = 0;
    ad.OnAdLoaded([&] { ++loaded; });
    ad.LoadAd(AdRequest::Default());
    EXPECT_EQ(ad.status(), InterstitialAd::Status::Loading);
    Frames(29);  // 0.48 s
    EXPECT_EQ(loaded, 0);
    // 31 frames make about 0.517 s, past the delay of 0.5. Frame 30 lands right on the limit,
    // where rounding could decide either way, so it is not checked alone.
    Frames(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(AdNetworksTest, ShowingPutsOneAdvertOnScreenAndPausesTheGameUntilItCloses) {
    AdHost::settings.loadDelaySeconds = 0;
    InterstitialAd a("a"), b("b");
    int opened = 0, closed = 0;
    a.OnAdOpening([&] { ++opened; });
    a.OnAdClosed([&] { ++closed; });
    a.LoadAd(AdRequest::Default());
    b.LoadAd(AdRequest::Default());
    // Even with no delay a load needs one frame to complete; without it neither advert could be
    // shown.
    Frames(1);
    a.Show();
    EXPECT_EQ(opened, 0);  // never inside the call
    // The pause takes effect inside Show, before the opening event is delivered.
    EXPECT_TRUE(engine::Time::hostPaused());
    b.Show();  // one at a time: b stays loaded for later
    EXPECT_TRUE(b.IsLoaded());
    Frames(1);
    EXPECT_EQ(opened, 1);
    // The click takes the advert off the screen and lifts the pause at once, while the closed
    // event waits for the next frame.
    ASSERT_TRUE(engine::UiDriver::Click(AdHost::kCloseButton));
    EXPECT_FALSE(AdHost::showing());
    EXPECT_FALSE(engine::Time::hostPaused());
    EXPECT_EQ(closed, 0);
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(a.status(), InterstitialAd::Status::Spent);
}

TEST_F(AdNetworksTest, TheFillRateDecidesAndASeedRepeatsTheSameLoads) {
    auto fills = [&](float rate, std::uint32_t seed) {
        // The reset restarts the draws and also restores the settings, so rate and seed have to be
        // written after it.
        engine::StaticReset::RunAll();
        AdHost::settings.fillRate = rate;
        AdHost::settings.seed = seed;
        std::vector<bool> out;
        for (int i = 0; i < 40; ++i) out.push_back(AdHost::Fills(Network::Main));
        return out;
    };
    EXPECT_EQ(fills(0.5f, 7), fills(0.5f, 7));
    EXPECT_NE(fills(0.5f, 7), fills(0.5f, 8));
    EXPECT_EQ(fills(0, 7), std::vector<bool>(40, false));
    EXPECT_EQ(fills(1, 7), std::vector<bool>(40, true));
    const std::vector<bool> half = fills(0.5f, 7);
    // About 20 of 40 are expected at one half. The bounds are wide, and the fixed seed makes the
    // count the same on every run.
    const long n = std::count(half.begin(), half.end(), true);
    EXPECT_GT(n, 8);
    EXPECT_LT(n, 32);
}

TEST_F(AdNetworksTest, TheVideoNetworkReportsHowEachShowEnded) {
    const struct {
        const char* name;
        float fill;
        // 1.2 s outlasts the video of 1 s and counts as finished; 0.3 s cuts it short and counts
        // as skipped. The last case never gets a video on screen, so its value is not used.
        float closeAfter;  // seconds; the video runs 1
        ShowResult result;
    } cases[] = {
        {"finished", 1, 1.2f, ShowResult::Finished},
        {"skipped", 1, 0.3f, ShowResult::Skipped},
        {"not ready", 0, 0, ShowResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh static state, since Initialize and the previous video would
        // otherwise carry over.
        engine::StaticReset::RunAll();
        AdHost::settings.fillRate = c.fill;
        AdHost::settings.loadDelaySeconds = 0;
        AdHost::settings.videoSeconds = 1;
        VideoNetwork::Initialize("1234567", false);
        Frames(1);
        std::vector<ShowResult> results;
        VideoNetwork::Show(VideoNetwork::kRewardedVideo, {[&](ShowResult r) { results.push_back(r); }});
        // With nothing loaded no advert appears and there is no button to click; the failure still
        // comes through the callback.
        if (AdHost::showing()) {
            Frames(static_cast<int>(c.closeAfter * 60));
            ASSERT_TRUE(engine::UiDriver::Click(AdHost::kCloseButton));
        }
        EXPECT_TRUE(results.empty());
        Frames(1);
        // Comparing the whole list also checks that the callback ran exactly once.
        EXPECT_EQ(results, std::vector<ShowResult>{c.result});
    }
}

TEST_F(AdNetworksTest, TestModeAlwaysHasAVideo) {
    // At a rate of 0 an ordinary load never fills, so the video below can only come from the test
    // mode flag passed to Initialize.
    AdHost::settings.fillRate = 0;
    AdHost::settings.loadDelaySeconds = 0;
    VideoNetwork::Initialize("1234567", true);
    Frames(1);
    EXPECT_TRUE(VideoNetwork::IsReady(VideoNetwork::kVideo));
}

// Writes each callback into one list as text, so a single comparison checks which events came, for
// which location, and in what order.
class Recorder : public InterstitialListener {
public:
    std::vector<std::string> heard;
    // The answer given when the network asks whether it may display.
    bool display = true;
    void didInitialize(bool status) override {
        heard.push_back(std::string("init ") + (status ? "yes" : "no"));
    }
    void didCacheInterstitial(const std::string& l) override { heard.push_back("cache " + l); }
    void didFailToLoadInterstitial(const std::string& l, CBImpressionError e) override {
        heard.push_back("fail " + l + " " + ToString(e));
    }
    bool shouldDisplayInterstitial(const std::string& l) override {
        heard.push_back("should " + l);
        return display;
    }
    void didDisplayInterstitial(const std::string& l) override { heard.push_back("display " + l); }
    void didCloseInterstitial(const std::string& l) override { heard.push_back("close " + l); }
    void didDismissInterstitial(const std::string& l) override { heard.push_back("dismiss " + l); }
};

TEST_F(AdNetworksTest, TheInterstitialNetworkCachesAsksShowsAndCachesAgain) {
    AdHost::settings.loadDelaySeconds = 0;
    Recorder r;
    InterstitialNetwork::AddListener(&r);
    InterstitialNetwork::CreateWithAppId("app", "signature");
    InterstitialNetwork::CacheInterstitial("Default");
    EXPECT_TRUE(r.heard.empty());
    Frames(1);
    ASSERT_TRUE(InterstitialNetwork::HasInterstitial("Default"));
    InterstitialNetwork::ShowInterstitial("Default");
    // Showing uses up the cached advert at once; another must be cached before the location is
    // ready again.
    EXPECT_FALSE(InterstitialNetwork::HasInterstitial("Default"));
    Frames(1);
    ASSERT_TRUE(engine::UiDriver::Click(AdHost::kCloseButton));
    // The frames after the click deliver the close and dismiss events and then finish a new load
    // that the network began by itself, hence the second "cache Default".
    Frames(2);
    EXPECT_EQ(r.heard,
              (std::vector<std::string>{"init yes", "cache Default", "should Default", "display Default",
                                        "close Default", "dismiss Default", "cache Default"}));
    // The network was given a pointer to a local object, so it is removed before that object goes
    // out of scope.
    InterstitialNetwork::RemoveListener(&r);
}

TEST_F(AdNetworksTest, TheInterstitialNetworkLoadsNothingWithoutItsApplication) {
    AdHost::settings.loadDelaySeconds = 0;
    Recorder r;
    InterstitialNetwork::AddListener(&r);
    InterstitialNetwork::CreateWithAppId("", "");
    EXPECT_FALSE(InterstitialNetwork::IsInitialized());
    // Without an application the request is not dropped silently: the listener hears a failure for
    // the location, again on a later frame.
    InterstitialNetwork::CacheInterstitial("Default");
    Frames(2);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"init no", "fail Default SESSION_NOT_STARTED"}));
    InterstitialNetwork::RemoveListener(&r);
}

}  // namespace
