#pragma once
// The advert facade as the game sees it: the one entry point of every screen, over the `Ads`
// behaviour and the three network behaviours (Ads.h). The continuation contract holds for any
// network: it runs exactly once, on the main thread, at once or after the advert has opened.
//
// Paid ad removal (PlayerManager::RemoveAds) wins over every network: a full-screen request runs its
// continuation at once without asking for an advert, and the banner is never shown (a show request
// hides it instead). Rewarded videos stay: the player asks for those.
//
// A rewarded video that neither network has ready tells the player so in the message window
// (kNoVideo), so the free-coins buttons always answer; the main network starts loading one.
// Without the behaviours (a scene built without the start scene) no advert is ever ready.

#include <functional>

class AdsManager {
public:
    static constexpr const char* kNoVideo = "No video available now, try again later";

    static void ShowFullAds(std::function<void()> action);
    // The exit chain; no part of the game calls it.
    static void ShowExitAds(std::function<void()> action);
    static void GetFreeCoins();
    // The same with the draw handed in: 1 the main network first, 0 the video network first.
    static void GetFreeCoins(int r);
    static void ShowBanner();
    static void HideBanner();

    // Whether the player paid for ad removal.
    static bool AdsRemoved();
};
