#pragma once
// The game's side of the interstitial network: it initialises the network, shows and caches its
// interstitials, listens to its 28 callbacks (subscribed while enabled) and keeps the newest 20 of
// their log lines in `delegateHistory`, newest first. A completed rewarded video pays 5000 through
// GameInterface.

#include <string>

#include "engine/core/Behaviour.h"
#include "platform/ads/InterstitialNetwork.h"

class ChartboostAds : public engine::Behaviour, public platform::ads::InterstitialListener {
public:
    static ChartboostAds* chartboostAds;  // the first instance that starts
    static constexpr int kHistoryLines = 20;
    static constexpr int kReward = 5000;

    bool autocache = true;
    bool showInterstitial = true;
    bool showMoreApps = true;
    bool showRewardedVideo = true;
    std::string delegateHistory;  // each line ends in a line feed

    // Shows a ready interstitial at the default location (and asks for the next in every case).
    bool showChartboost();
    // Caches an interstitial at the default location if none is ready.
    void loadChartboost();
    void AddLog(const std::string& text);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The network's callbacks.
    using Error = platform::ads::CBImpressionError;
    void didInitialize(bool status) override;
    void didFailToLoadInterstitial(const std::string& location, Error error) override;
    void didDismissInterstitial(const std::string& location) override;
    void didCloseInterstitial(const std::string& location) override;
    void didClickInterstitial(const std::string& location) override;
    void didCacheInterstitial(const std::string& location) override;
    bool shouldDisplayInterstitial(const std::string& location) override;
    void didDisplayInterstitial(const std::string& location) override;
    void didFailToLoadMoreApps(const std::string& location, Error error) override;
    void didDismissMoreApps(const std::string& location) override;
    void didCloseMoreApps(const std::string& location) override;
    void didClickMoreApps(const std::string& location) override;
    void didCacheMoreApps(const std::string& location) override;
    bool shouldDisplayMoreApps(const std::string& location) override;
    void didDisplayMoreApps(const std::string& location) override;
    void didFailToRecordClick(const std::string& location, platform::ads::CBClickError error) override;
    void didFailToLoadRewardedVideo(const std::string& location, Error error) override;
    void didDismissRewardedVideo(const std::string& location) override;
    void didCloseRewardedVideo(const std::string& location) override;
    void didClickRewardedVideo(const std::string& location) override;
    void didCacheRewardedVideo(const std::string& location) override;
    bool shouldDisplayRewardedVideo(const std::string& location) override;
    void didCompleteRewardedVideo(const std::string& location, int reward) override;
    void didDisplayRewardedVideo(const std::string& location) override;
    void didCacheInPlay(const std::string& location) override;
    void didFailToLoadInPlay(const std::string& location, Error error) override;
    void didPauseClickForConfirmation() override;
    void willDisplayVideo(const std::string& location) override;

private:
    bool subscribed = false;
};
