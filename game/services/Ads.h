#pragma once
// Which advert network a full-screen attempt tries first and which it falls back on. The facade
// (AdsManager) reaches it through `ads`; it lives on the start scene's object that survives loads.
//
// The continuation contract of every attempt: it runs exactly once, at once when no advert can be
// shown or when the interstitial network shows one, else when the main network's advert opens, or
// about two seconds after the show (AdmobAds::CheckTimeOut). The main network, tried while it has
// nothing loaded, runs the continuation at once, and the fall-back advert then shows over whatever
// the continuation started.

#include <functional>

#include "engine/core/Behaviour.h"

class Ads : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static Ads* ads;          // set before the first frame
    static int showAdsCount;  // full-screen attempts so far in this process

    // One full-screen attempt; draws which network goes first (the first attempt of the process
    // always tries the main network first).
    void showAllAds(Action action);
    // The same with the draw handed in: 0 the interstitial network first, 1 the main network first.
    void showAllAds(Action action, int r);
    // The two orders: whether the interstitial network showed one; always false.
    bool showChartboost(Action action);
    bool showAdMobInterstitial(Action action);
    // The exit chain: the interstitial network, the plain video, then the main network.
    bool showChartboost2(Action action);

    // Forwarders to the main network.
    bool ShowAdMobRewardVideo();
    bool showAdMobInterstitialOnly(Action action);
    void displayBanner();
    void hideBanner();

    void Start() override;
    void OnDestroy() override;
};
