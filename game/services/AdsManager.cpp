/*
 * Puts the ad-removal check in front of full-screen and banner requests and passes what remains to
 * the behaviours published in Ads::ads and VideoAds::videoads. Those pointers are looked up on
 * each call and may be null, so every path has an outcome without them: the continuation runs
 * here, the banner call does nothing, or the player gets a message.
 */
#include "game/services/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/progress/PlayerManager.h"
#include "game/services/Ads.h"
#include "game/services/VideoAds.h"
#include "game/ui/MessageWindow.h"

bool AdsManager::AdsRemoved() {
    // Read from the record each time: a purchase granted mid-session counts from the next request.
    const PlayerManager* player = PlayerManager::Instance;
    // A missing player record counts as not paid, so adverts stay enabled without one.
    return player && player->RemoveAds();
}

void AdsManager::ShowFullAds(std::function<void()> action) {
    if (AdsRemoved()) {
        engine::Log::Once(engine::LogLevel::Log, "ads", "ads are removed: full-screen adverts are skipped");
    } else if (Ads* ads = Ads::ads) {
        ads->showAllAds(std::move(action));
        // The continuation now belongs to the callee; falling through to the call below would
        // break the run-once rule.
        return;
    }
    if (action) action();
}

void AdsManager::ShowExitAds(std::function<void()> action) {
    if (AdsRemoved()) {
        engine::Log::Once(engine::LogLevel::Log, "ads", "ads are removed: full-screen adverts are skipped");
    } else if (Ads* ads = Ads::ads) {
        ads->showChartboost2(std::move(action));
        return;
    }
    if (action) action();
}

void AdsManager::ShowBanner() {
    if (AdsRemoved()) {
        HideBanner();
        return;
    }
    if (Ads* ads = Ads::ads) ads->displayBanner();
}

void AdsManager::HideBanner() {
    if (Ads* ads = Ads::ads) ads->hideBanner();
}

void AdsManager::GetFreeCoins() {
    GetFreeCoins(engine::Random::Range(0, 2));
}

void AdsManager::GetFreeCoins(int r) {
    Ads* ads = Ads::ads;
    VideoAds* video = VideoAds::videoads;
    auto main = [ads] { return ads && ads->ShowAdMobRewardVideo(); };
    auto other = [video] { return video && video->ShowRewordAds(); };
    // Short-circuiting asks the second network only when the first returned false, so at most one
    // video is shown. Any r other than 1 puts the video network first: with r = 0 and no VideoAds
    // behaviour, other() is false at once and main() is asked.
    const bool shown = r == 1 ? (main() || other()) : (other() || main());
    if (shown) return;
    engine::Log::Info("ads", "GetFreeCoins: no rewarded video is ready");
    if (auto* window = MessageWindow::Instance) window->ShowMessage(kNoVideo);
}
