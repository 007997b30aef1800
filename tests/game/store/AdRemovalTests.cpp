// Paid ad removal as every natural break meets it: with the flag set no full-screen advert is asked
// for and the banner never shows, while the rewarded video still plays; without it the network is
// asked as before. The network here is a fake that writes down each request.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/progress/PlayerManager.h"
#include "game/services/AdsManager.h"
#include "game/services/GameManager.h"
#include "tests/game/GameFixture.h"

namespace {

using ::testing::ElementsAre;

class AdRemovalTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        // A network that always has an advert ready and shows it at once.
        AdsManager::network.showInterstitial = [this](std::function<void()> then) {
            asked.push_back("interstitial");
            then();
            return true;
        };
        AdsManager::network.showBanner = [this] { asked.push_back("banner shown"); };
        AdsManager::network.hideBanner = [this] { asked.push_back("banner hidden"); };
        AdsManager::network.showRewardedVideo = [this] {
            asked.push_back("rewarded");
            return true;
        };
    }
    std::vector<std::string> asked;
};

TEST_F(AdRemovalTest, EveryBreakSkipsTheAdvertOnlyWhenAdsArePaidFor) {
    using Break = std::function<void(GameManager::Action)>;
    const struct {
        const char* name;
        Break call;
    } breaks[] = {
        {"LoadGame", GameManager::LoadGame},
        {"GamePause", GameManager::GamePause},
        {"GameOver", GameManager::GameOver},
        {"ExitGame", GameManager::ExitGame},
    };
    for (bool removed : {false, true}) {
        PlayerManager::Get().RemoveAds(removed);
        for (const auto& b : breaks) {
            asked.clear();
            int runs = 0;
            b.call([&] { ++runs; });
            EXPECT_EQ(runs, 1) << b.name << " removed=" << removed;
            const bool advertAsked = !asked.empty() && asked.front() == "interstitial";
            EXPECT_EQ(advertAsked, !removed) << b.name << " removed=" << removed;
        }
    }
}

TEST_F(AdRemovalTest, TheBannerStaysHiddenOnceAdsArePaidFor) {
    AdsManager::ShowBanner();
    EXPECT_THAT(asked, ElementsAre("banner shown"));
    asked.clear();
    PlayerManager::Get().RemoveAds(true);
    AdsManager::ShowBanner();
    EXPECT_THAT(asked, ElementsAre("banner hidden"));
}

TEST_F(AdRemovalTest, RewardedVideosStayWhenAdsArePaidFor) {
    PlayerManager::Get().RemoveAds(true);
    GameManager::GetFreeCoint();
    EXPECT_THAT(asked, ElementsAre("rewarded"));
}

TEST_F(AdRemovalTest, AnAdvertThatIsNotReadyLetsTheBreakGoOnAtOnce) {
    AdsManager::network.showInterstitial = [this](std::function<void()>) {
        asked.push_back("interstitial");
        return false;
    };
    int runs = 0;
    AdsManager::ShowFullAds([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(asked, ElementsAre("interstitial"));
}

}  // namespace
