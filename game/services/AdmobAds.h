#pragma once
// The game's side of the main advert network: three interstitial slots that load and show in
// rotation, the rewarded video, the banner, and the two-second watch that runs a pending
// continuation when the advert's opening event does not come.
//
// `BANNERID` and `INTERSID` are copied from AdsIds at the first use of the class (its first static
// operation or its Start) and kept for the process; the rewarded video reads AdsIds at every load.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/ads/MainAdNetwork.h"

class AdmobAds : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static AdmobAds* admobAds;  // set before the first frame
    static std::string BANNERID;
    static std::string INTERSID;
    // The three slots; the last two start empty.
    static std::shared_ptr<platform::ads::InterstitialAd> interstitial;
    static std::shared_ptr<platform::ads::InterstitialAd> interstitial2;
    static std::shared_ptr<platform::ads::InterstitialAd> interstitial0;
    static std::shared_ptr<platform::ads::BannerView> _bannerView;  // empty until showBanner
    static bool bShowAdmobIng;  // an interstitial was shown and its continuation is pending

    platform::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    Action OnEventTrg;  // the continuation of the pending attempt

    // Interstitials.
    static void loadAdMobInterstitial();
    static void loadAdMobInterstitial2();
    static void loadAdMobInterstitial0();
    static bool CheckInterstitialLoaded();
    static void loadAdmob();
    bool showAdMobInterstitial(Action action);
    bool showAdMobInterstitialOnly(Action action);
    engine::Routine CheckTimeOut();
    void HandleOnAdOpened();

    // The rewarded video.
    void loadAdMobRewardVideo();
    bool ShowAdMobRewardVideo();
    void HandleRewardBasedVideoClosed();

    // The banner.
    static void showBanner();
    static void displayAdmobBanner();
    static void hideAdmobBanner();

    void Start() override;
    void OnDestroy() override;

    static constexpr float kTimeOutSeconds = 2.0f;
    static constexpr float kTimeOutStepSeconds = 0.2f;
    static constexpr int kReward = 5000;

private:
    static void UseClass();
    static std::shared_ptr<platform::ads::InterstitialAd> NewInterstitial();
    // Runs the pending continuation once, from whichever of the two paths comes first.
    void RunPending(const char* line);
};
