#pragma once
// The game with its advert networks set as a case needs them (fill rate, load delay, video length,
// whether the main network reports its adverts opened), started and stepped until the first loads
// have answered. Frames are a sixtieth of a second of real time; the advert window is pressed
// through engine::UiDriver like any widget.

#include <gtest/gtest.h>

#include "content/AdNetworks.h"
#include "engine/core/Time.h"
#include "engine/ui/UiDriver.h"
#include "platform/ads/AdHost.h"
#include "tests/game/GameFixture.h"

class AdsFixture : public GameFixture {
protected:
    // Every load fills after a tenth of a second unless the case says otherwise.
    void StartWithAds(float fill = 1, float delaySeconds = 0.1f, bool reportOpened = true) {
        platform::ads::AdSettings& s = content::AdNetworks::options;
        s.fillRate = fill;
        s.loadDelaySeconds = delaySeconds;
        s.reportOpened = reportOpened;
        s.videoSeconds = 3;
        StartGame();
        Frames(30);  // the garage is open and the first loads have answered
    }
    static bool AdUp() { return platform::ads::AdHost::showing(); }
    static bool PressClose() { return engine::UiDriver::Click(platform::ads::AdHost::kCloseButton); }
    // Steps frames until the advert's video has run (or `seconds` have passed).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
