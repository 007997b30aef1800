#include "game/services/AdsManager.h"

#include "engine/core/Log.h"

void AdsManager::ShowFullAds(std::function<void()> action) {
    if (action) action();
}

void AdsManager::HideBanner() {
    engine::Log::Info("ads", "HideBanner: no advert is available in this build");
}

void AdsManager::GetFreeCoins() {
    engine::Log::Info("ads", "GetFreeCoins: no rewarded video is available in this build");
}
