// Paid ad removal as every natural break meets it: with the flag set no full-screen advert is asked
// for and the banner never shows, while the rewarded video still plays; without it the networks show
// their adverts as before. The networks are the stand-ins, filling every load.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/progress/PlayerManager.h"
#include "game/services/AdmobAds.h"
#include "game/services/AdsManager.h"
#include "game/services/GameManager.h"
#include "tests/game/AdsFixture.h"

namespace {

class AdRemovalTest : public AdsFixture {};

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
    StartWithAds();
    for (bool removed : {false, true}) {
        PlayerManager::Get().RemoveAds(removed);
        for (const auto& b : breaks) {
            int runs = 0;
            b.call([&] { ++runs; });
            Frames(3);  // the advert is up; its opening event has run the continuation
            EXPECT_EQ(AdUp(), !removed) << b.name << " removed=" << removed;
            EXPECT_EQ(runs, 1) << b.name << " removed=" << removed;
            if (AdUp()) {
                EXPECT_TRUE(PressClose());
            }
            Frames(30);  // the next interstitials load
            EXPECT_EQ(runs, 1) << b.name << " removed=" << removed;
        }
    }
}

TEST_F(AdRemovalTest, TheBannerStaysHiddenOnceAdsArePaidFor) {
    StartWithAds();
    AdmobAds::showBanner();
    Frames(10);
    AdsManager::ShowBanner();
    EXPECT_TRUE(AdmobAds::_bannerView->visible());
    EXPECT_TRUE(engine::UiDriver::IsActive(platform::ads::BannerView::kBannerName));
    PlayerManager::Get().RemoveAds(true);
    AdsManager::ShowBanner();
    EXPECT_FALSE(AdmobAds::_bannerView->visible());
    EXPECT_FALSE(engine::UiDriver::IsActive(platform::ads::BannerView::kBannerName));
}

TEST_F(AdRemovalTest, RewardedVideosStayWhenAdsArePaidFor) {
    StartWithAds();
    PlayerManager::Get().RemoveAds(true);
    GameManager::GetFreeCoint();
    EXPECT_TRUE(AdUp());
}

TEST_F(AdRemovalTest, AnAdvertThatIsNotReadyLetsTheBreakGoOnAtOnce) {
    StartWithAds(0);
    int runs = 0;
    AdsManager::ShowFullAds([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    Frames(3);
    EXPECT_FALSE(AdUp());
}

}  // namespace
