#pragma once
// The advert facade as the game sees it. No advert network is part of this build, so no advert is
// ever ready: a full-screen advert request runs its continuation at once, and the banner and the
// rewarded video log that nothing is available. The continuation contract holds for any later
// network: it runs exactly once, on the main thread, at once or after the advert has opened.

#include <functional>

class AdsManager {
public:
    static void ShowFullAds(std::function<void()> action);
    static void HideBanner();
    static void GetFreeCoins();
};
