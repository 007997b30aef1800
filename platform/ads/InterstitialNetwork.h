#pragma once
// The stand-in for the interstitial network's SDK: created with an application identifier and its
// signature, it caches and shows interstitials, rewarded videos and a more-apps page per location,
// and reports everything through 28 callbacks to its subscribed listeners. Caches fill or fail by
// AdHost::settings after `loadDelaySeconds`; every callback arrives on a later frame on the main
// thread (AdHost.h), except the three questions, which the network asks just before it displays.
//
// A show takes the cached advert at once (`Has...` is false from then on); before the advert goes
// on screen the network asks its listeners whether to display it, and every listener must agree.
// With automatic caching on, the next advert of the kind is cached after one is shown.
// Two callbacks are never fired here: a click this stand-in cannot record (`didFailToRecordClick`)
// and the click confirmation of age gates (`didPauseClickForConfirmation`); they are subscribed like
// the rest so a listener built for a phone works unchanged.

#include <string>

namespace platform::ads {

enum class CBImpressionError {
    Internal,
    NoAdFound,
    SessionNotStarted,
    TooManyConnections,
    FirstSessionInterstitialsDisabled
};
enum class CBClickError { UriInvalid, UriUnrecognized, AgeGateFailure, NoHostActivity, Internal };
const char* ToString(CBImpressionError error);
const char* ToString(CBClickError error);

// Subscribe with InterstitialNetwork::AddListener; a listener must unsubscribe before it goes.
class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;

    virtual void didInitialize(bool /*status*/) {}
    virtual void didFailToLoadInterstitial(const std::string& /*location*/, CBImpressionError /*error*/) {}
    virtual void didDismissInterstitial(const std::string& /*location*/) {}
    virtual void didCloseInterstitial(const std::string& /*location*/) {}
    virtual void didClickInterstitial(const std::string& /*location*/) {}
    virtual void didCacheInterstitial(const std::string& /*location*/) {}
    virtual bool shouldDisplayInterstitial(const std::string& /*location*/) { return true; }
    virtual void didDisplayInterstitial(const std::string& /*location*/) {}
    virtual void didFailToLoadMoreApps(const std::string& /*location*/, CBImpressionError /*error*/) {}
    virtual void didDismissMoreApps(const std::string& /*location*/) {}
    virtual void didCloseMoreApps(const std::string& /*location*/) {}
    virtual void didClickMoreApps(const std::string& /*location*/) {}
    virtual void didCacheMoreApps(const std::string& /*location*/) {}
    virtual bool shouldDisplayMoreApps(const std::string& /*location*/) { return true; }
    virtual void didDisplayMoreApps(const std::string& /*location*/) {}
    virtual void didFailToRecordClick(const std::string& /*location*/, CBClickError /*error*/) {}
    virtual void didFailToLoadRewardedVideo(const std::string& /*location*/, CBImpressionError /*error*/) {}
    virtual void didDismissRewardedVideo(const std::string& /*location*/) {}
    virtual void didCloseRewardedVideo(const std::string& /*location*/) {}
    virtual void didClickRewardedVideo(const std::string& /*location*/) {}
    virtual void didCacheRewardedVideo(const std::string& /*location*/) {}
    virtual bool shouldDisplayRewardedVideo(const std::string& /*location*/) { return true; }
    virtual void didCompleteRewardedVideo(const std::string& /*location*/, int /*reward*/) {}
    virtual void didDisplayRewardedVideo(const std::string& /*location*/) {}
    virtual void didCacheInPlay(const std::string& /*location*/) {}
    virtual void didFailToLoadInPlay(const std::string& /*location*/, CBImpressionError /*error*/) {}
    virtual void didPauseClickForConfirmation() {}
    virtual void willDisplayVideo(const std::string& /*location*/) {}
};

class InterstitialNetwork {
public:
    static constexpr const char* kDefaultLocation = "Default";
    static constexpr int kReward = 5000;  // what a completed rewarded video reports

    // Initialised when both are given; didInitialize follows on a later frame either way.
    static void CreateWithAppId(const std::string& appId, const std::string& appSignature);
    static bool IsInitialized();
    static void SetAutoCacheAds(bool autoCache);
    static bool GetAutoCacheAds();
    static void SetMediation(const std::string& mediator, const std::string& version);
    static std::string mediation();  // "<mediator> <version>", empty when none was declared

    static void CacheInterstitial(const std::string& location);
    static bool HasInterstitial(const std::string& location);
    static void ShowInterstitial(const std::string& location);

    static void CacheRewardedVideo(const std::string& location);
    static bool HasRewardedVideo(const std::string& location);
    static void ShowRewardedVideo(const std::string& location);

    static void CacheMoreApps(const std::string& location);
    static bool HasMoreApps(const std::string& location);
    static void ShowMoreApps(const std::string& location);

    static void CacheInPlay(const std::string& location);
    static bool HasInPlay(const std::string& location);

    static void AddListener(InterstitialListener* listener);
    static void RemoveListener(InterstitialListener* listener);
    static int listenerCount();
};

}  // namespace platform::ads
