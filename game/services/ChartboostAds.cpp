/*
 * Keeps an interstitial requested at the network's default location and records what the network
 * reports. Start passes on the identifiers and asks for the first advert, showChartboost shows a
 * ready one and asks for the next, and loadChartboost asks only when none is ready. OnEnable and
 * OnDisable register and remove this object as the network's listener; its callbacks go through
 * AddLog to the engine log and to delegateHistory. Among them, only a completed rewarded video
 * changes the game, by adding coins.
 */
#include "game/services/ChartboostAds.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdsIds.h"
#include "game/services/GameInterface.h"

using platform::ads::InterstitialNetwork;
using platform::ads::ToString;

ChartboostAds* ChartboostAds::chartboostAds = nullptr;
static engine::StaticReset resetChartboostAds([] { ChartboostAds::chartboostAds = nullptr; });

namespace {

const std::string kDefault = InterstitialNetwork::kDefaultLocation;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

bool ChartboostAds::showChartboost() {
    bool shown = false;
    if (InterstitialNetwork::HasInterstitial(kDefault)) {
        // The result means that an advert was ready and its display was requested. It is not read
        // back from the network, so a refusal by shouldDisplayInterstitial does not change it.
        InterstitialNetwork::ShowInterstitial(kDefault);
        shown = true;
    }
    // Asked for in both cases: after a show to replace the advert just used, and after a miss so
    // that a later attempt may find one.
    InterstitialNetwork::CacheInterstitial(kDefault);
    return shown;
}

void ChartboostAds::loadChartboost() {
    if (!InterstitialNetwork::HasInterstitial(kDefault)) InterstitialNetwork::CacheInterstitial(kDefault);
}

void ChartboostAds::AddLog(const std::string& text) {
    engine::Log::Info("ads", text);
    // New lines go in at the front, so the history reads newest first and the oldest lines are at
    // the end, where the cut below removes them.
    delegateHistory.insert(0, text + "\n");
    // Keep the newest lines only: cut after the last kept line's line feed.
    size_t at = 0;
    // Each pass moves at just past one more line feed. With a limit of 2 and "c\nb\na\n", at
    // becomes 2 and then 4, and the erase leaves "c\nb\n". With fewer lines than the limit the
    // search ends at npos and nothing is cut. A text with line feeds of its own uses up several of
    // the kept lines.
    for (int kept = 0; kept < kHistoryLines && at != std::string::npos; ++kept) {
        at = delegateHistory.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at != std::string::npos && at < delegateHistory.size()) delegateHistory.erase(at);
}

void ChartboostAds::Start() {
    // The first instance keeps the global pointer; a later one does not take it over, which is why
    // OnDestroy compares before clearing it.
    if (!chartboostAds) chartboostAds = this;
    InterstitialNetwork::CreateWithAppId(AdsIds::chartboostAppId, AdsIds::chartboostAppSign);
    // Drops lines that callbacks added to the history before this point; they remain in the engine
    // log.
    delegateHistory.clear();
    InterstitialNetwork::SetAutoCacheAds(autocache);
    InterstitialNetwork::SetMediation("AdMob", "1.0");
    engine::Log::Info("ads",
                      std::string("Is Initialized: ") + TrueFalse(InterstitialNetwork::IsInitialized()));
    InterstitialNetwork::CacheInterstitial(kDefault);
}

void ChartboostAds::OnEnable() {
    // Keeps a repeated OnEnable from registering the same listener twice.
    if (subscribed) return;
    InterstitialNetwork::AddListener(this);
    subscribed = true;
}

void ChartboostAds::OnDisable() {
    InterstitialNetwork::RemoveListener(this);
    subscribed = false;
}

void ChartboostAds::OnDestroy() {
    // Repeats the removal from OnDisable, so the network holds no pointer to this object after its
    // destruction, even if it was not disabled first.
    InterstitialNetwork::RemoveListener(this);
    subscribed = false;
    if (chartboostAds == this) chartboostAds = nullptr;
}

// ---- The callbacks: one log line each ------------------------------------------------------------

void ChartboostAds::didInitialize(bool status) {
    AddLog(std::string("didInitialize: ") + TrueFalse(status));
}
// A failed load is only recorded. No retry starts here; the next request from this class comes
// with showChartboost or loadChartboost.
void ChartboostAds::didFailToLoadInterstitial(const std::string& location, Error error) {
    AddLog(std::string("didFailToLoadInterstitial: ") + ToString(error) + " at location " + location);
}
void ChartboostAds::didDismissInterstitial(const std::string& location) {
    AddLog("didDismissInterstitial: " + location);
}
void ChartboostAds::didCloseInterstitial(const std::string& location) {
    AddLog("didCloseInterstitial: " + location);
}
void ChartboostAds::didClickInterstitial(const std::string& location) {
    AddLog("didClickInterstitial: " + location);
}
void ChartboostAds::didCacheInterstitial(const std::string& location) {
    AddLog("didCacheInterstitial: " + location);
}
// The returned flag is the answer to the network's question, so showInterstitial decides whether
// the display goes ahead. The line is logged either way, which makes a refusal visible in the
// history.
bool ChartboostAds::shouldDisplayInterstitial(const std::string& location) {
    AddLog("shouldDisplayInterstitial @" + location + " : " + TrueFalse(showInterstitial));
    return showInterstitial;
}
void ChartboostAds::didDisplayInterstitial(const std::string& location) {
    AddLog("didDisplayInterstitial: " + location);
}
void ChartboostAds::didFailToLoadMoreApps(const std::string& location, Error error) {
    AddLog(std::string("didFailToLoadMoreApps: ") + ToString(error) + " at location: " + location);
}
void ChartboostAds::didDismissMoreApps(const std::string& location) {
    AddLog("didDismissMoreApps at location: " + location);
}
void ChartboostAds::didCloseMoreApps(const std::string& location) {
    AddLog("didCloseMoreApps at location: " + location);
}
void ChartboostAds::didClickMoreApps(const std::string& location) {
    AddLog("didClickMoreApps at location: " + location);
}
void ChartboostAds::didCacheMoreApps(const std::string& location) {
    AddLog("didCacheMoreApps at location: " + location);
}
bool ChartboostAds::shouldDisplayMoreApps(const std::string& location) {
    AddLog("shouldDisplayMoreApps at location: " + location + ": " + TrueFalse(showMoreApps));
    return showMoreApps;
}
void ChartboostAds::didDisplayMoreApps(const std::string& location) {
    AddLog("didDisplayMoreApps: " + location);
}
void ChartboostAds::didFailToRecordClick(const std::string& location, platform::ads::CBClickError error) {
    AddLog(std::string("didFailToRecordClick: ") + ToString(error) + " at location: " + location);
}
void ChartboostAds::didFailToLoadRewardedVideo(const std::string& location, Error error) {
    AddLog(std::string("didFailToLoadRewardedVideo: ") + ToString(error) + " at location " + location);
}
void ChartboostAds::didDismissRewardedVideo(const std::string& location) {
    AddLog("didDismissRewardedVideo: " + location);
}
// Closing or dismissing a video pays nothing; the coins depend on didCompleteRewardedVideo alone.
void ChartboostAds::didCloseRewardedVideo(const std::string& location) {
    AddLog("didCloseRewardedVideo: " + location);
}
void ChartboostAds::didClickRewardedVideo(const std::string& location) {
    AddLog("didClickRewardedVideo: " + location);
}
void ChartboostAds::didCacheRewardedVideo(const std::string& location) {
    AddLog("didCacheRewardedVideo: " + location);
}
bool ChartboostAds::shouldDisplayRewardedVideo(const std::string& location) {
    AddLog("shouldDisplayRewardedVideo @" + location + " : " + TrueFalse(showRewardedVideo));
    return showRewardedVideo;
}
void ChartboostAds::didCompleteRewardedVideo(const std::string& location, int reward) {
    AddLog("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
    // The amount given is the fixed kReward; the reward the network reports is only logged.
    // Without a game hook no coins are added, but the next video is still requested.
    if (auto& hook = GameInterface::gameInterface) hook->AddCoins(kReward);
    // The next video is requested for the default location, whichever location the finished one
    // was shown at.
    InterstitialNetwork::CacheRewardedVideo(kDefault);
}
void ChartboostAds::didDisplayRewardedVideo(const std::string& location) {
    AddLog("didDisplayRewardedVideo: " + location);
}
void ChartboostAds::didCacheInPlay(const std::string& location) {
    AddLog("didCacheInPlay called: " + location);
}
void ChartboostAds::didFailToLoadInPlay(const std::string& location, Error error) {
    AddLog(std::string("didFailToLoadInPlay: ") + ToString(error) + " at location: " + location);
}
void ChartboostAds::didPauseClickForConfirmation() {
    AddLog("didPauseClickForConfirmation called");
}
void ChartboostAds::willDisplayVideo(const std::string& location) {
    AddLog("willDisplayVideo: " + location);
}
