#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/progress/PlayerManager.h"

AdsManager::Network AdsManager::network;
static engine::StaticReset resetAdsManager([] { AdsManager::network = {}; });

bool AdsManager::AdsRemoved() {
    // Read from the record each time: a purchase granted mid-session counts from the next request.
    const PlayerManager* player = PlayerManager::Instance;
    return player && player->RemoveAds();
}

void AdsManager::ShowFullAds(std::function<void()> action) {
    if (AdsRemoved()) {
        engine::Log::Once(engine::LogLevel::Log, "ads", "ads are removed: full-screen adverts are skipped");
    } else if (network.showInterstitial && action) {
        if (network.showInterstitial(action)) return;
    }
    if (action) action();
}

void AdsManager::ShowBanner() {
    if (AdsRemoved()) {
        HideBanner();
        return;
    }
    if (network.showBanner)
        network.showBanner();
    else
        engine::Log::Info("ads", "ShowBanner: no advert is available in this build");
}

void AdsManager::HideBanner() {
    if (network.hideBanner)
        network.hideBanner();
    else
        engine::Log::Info("ads", "HideBanner: no advert is available in this build");
}

void AdsManager::GetFreeCoins() {
    if (network.showRewardedVideo && network.showRewardedVideo()) return;
    engine::Log::Info("ads", "GetFreeCoins: no rewarded video is available in this build");
}
