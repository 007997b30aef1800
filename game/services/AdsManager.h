#pragma once
// The advert facade as the game sees it. The continuation contract holds for any network: it runs
// exactly once, on the main thread, at once or after the advert has opened.
//
// Paid ad removal (PlayerManager::RemoveAds) wins over every network: a full-screen request runs its
// continuation at once without asking for an advert, and the banner is never shown (a show request
// hides it instead). Rewarded videos stay: the player asks for those.
//
// The networks plug in through `network`; with a hook empty (this build has no advert network yet)
// no advert of that kind is ever ready, and the request goes on without one.

#include <functional>

class AdsManager {
public:
    struct Network {
        // Shows an interstitial and later runs the continuation; false (continuation not taken) when
        // none is ready.
        std::function<bool(std::function<void()>)> showInterstitial;
        std::function<void()> showBanner;
        std::function<void()> hideBanner;
        std::function<bool()> showRewardedVideo;  // false when none is ready
    };
    static Network network;  // reset with the process

    static void ShowFullAds(std::function<void()> action);
    static void ShowBanner();
    static void HideBanner();
    static void GetFreeCoins();

    // Whether the player paid for ad removal.
    static bool AdsRemoved();
};
