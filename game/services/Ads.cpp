/*
 * Chooses which advert network serves a request and falls back to the others when it has nothing
 * to show. The behaviour registers itself in a static, as the network classes do, and a network
 * whose static is null is skipped. The caller's action is moved down the chain, and whichever step
 * takes it becomes responsible for running it.
 */
#include "game/services/Ads.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdmobAds.h"
#include "game/services/ChartboostAds.h"
#include "game/services/VideoAds.h"

Ads* Ads::ads = nullptr;
int Ads::showAdsCount = 0;
static engine::StaticReset resetAds([] {
    Ads::ads = nullptr;
    Ads::showAdsCount = 0;
});

namespace {

// The video network's plain video, the last fall-back of a chain.
void ShowPlainVideo() {
    if (auto* video = VideoAds::videoads) video->ShowAds();
}

// Takes over the action whatever the result: the main network runs or parks it, and without that
// network it runs here. Callers must not run it again.
bool ShowMainOnly(Ads::Action action) {
    if (auto* main = AdmobAds::admobAds) return main->showAdMobInterstitialOnly(std::move(action));
    if (action) action();
    return false;
}

}  // namespace

void Ads::Start() {
    ads = this;
}

void Ads::OnDestroy() {
    if (ads == this) ads = nullptr;
}

void Ads::showAllAds(Action action) {
    showAllAds(std::move(action), engine::Random::Range(0, 2));
}

void Ads::showAllAds(Action action, int r) {
    // Overrides the draw while the count is 0, so even r = 0 goes to the main network once.
    if (showAdsCount == 0) r = 1;  // the first attempt of the process: the main network first
    if (r == 0)
        showChartboost(std::move(action));
    else
        showAdMobInterstitial(std::move(action));
    ++showAdsCount;
}

bool Ads::showChartboost(Action action) {
    ChartboostAds* network = ChartboostAds::chartboostAds;
    if (network && network->showChartboost()) {
        // The main network was not needed this time, so it gets the chance to have an advert ready
        // for the next.
        AdmobAds::loadAdmob();
        if (action) action();
        return true;
    }
    if (!ShowMainOnly(std::move(action))) ShowPlainVideo();
    return false;
}

bool Ads::showAdMobInterstitial(Action action) {
    AdmobAds* main = AdmobAds::admobAds;
    // Without the main network the action runs here and the attempt counts as not shown. The
    // fall-backs below therefore take no action: it has already run.
    const bool shown =
        main ? main->showAdMobInterstitial(std::move(action)) : (action ? (action(), false) : false);
    ChartboostAds* network = ChartboostAds::chartboostAds;
    if (shown) {
        if (network) network->loadChartboost();
    } else if (!(network && network->showChartboost())) {
        ShowPlainVideo();
    }
    return false;
}

// Differs from showChartboost in its order: the plain video is tried before the main network,
// which comes last.
bool Ads::showChartboost2(Action action) {
    ChartboostAds* network = ChartboostAds::chartboostAds;
    if (network && network->showChartboost()) {
        AdmobAds::loadAdmob();
        if (action) action();
        return true;
    }
    if (VideoAds* video = VideoAds::videoads; video && video->ShowAds()) {
        if (action) action();
        return true;
    }
    ShowMainOnly(std::move(action));
    return false;
}

bool Ads::ShowAdMobRewardVideo() {
    AdmobAds* main = AdmobAds::admobAds;
    return main && main->ShowAdMobRewardVideo();
}

bool Ads::showAdMobInterstitialOnly(Action action) {
    return ShowMainOnly(std::move(action));
}

void Ads::displayBanner() {
    AdmobAds::displayAdmobBanner();
}

void Ads::hideBanner() {
    AdmobAds::hideAdmobBanner();
}
