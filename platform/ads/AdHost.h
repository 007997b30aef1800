#pragma once
// What the three advert network stand-ins share: their settings, the queue that delivers their
// events, the dice that decide whether a load fills, and the one full-screen advert window.
//
// Contract:
// - Events are never delivered inside the call that caused them: `Later` work runs from `Pump` on a
//   later frame (and no earlier than its delay in real, unscaled seconds), on the main thread, in
//   the order it was queued. An `AdPump` behaviour on an object that survives scene loads calls
//   `Pump` every frame.
// - One advert at a time is on screen. While it is up the whole game is paused by the host
//   (engine::Time::SetHostPaused), as a phone pauses an app that an advert covers; the game's own
//   time scale is left as the game set it.
// - Whether a load fills is rolled when the load is asked for, from one generator per network seeded
//   from `settings.seed`, so a seeded run fills the same loads every time.
// - Everything here lasts for the process and is put back by the process's static reset.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace platform::ads {

// One of the maker's other games, as an advert shows it.
struct Creative {
    std::string picture;  // picture resource path (a wide banner)
    std::string title;    // the game's name
};

struct AdSettings {
    float fillRate = 0;  // 0..1: the chance that one load request fills
    // Per network (Main, Interstitial, Video), 0..1; negative: `fillRate`.
    float networkFill[3] = {-1, -1, -1};
    float loadDelaySeconds = 1;       // real seconds from a load request to its answer, >= 0
    float videoSeconds = 5;           // real seconds a video runs before it counts as watched
    bool reportOpened = true;         // the main network reports an interstitial opened (false: never)
    std::uint32_t seed = 0x5eed;      // seeds the fill dice
    std::vector<Creative> creatives;  // what the adverts show, in rotation; empty: a plain card
};

enum class Network { Main = 0, Interstitial = 1, Video = 2 };

// How a shown advert ended: closed after its video ran to the end (always for a plain interstitial)
// or before it.
enum class AdEnd { Watched, ClosedEarly };

// What to put on screen.
struct AdShow {
    std::string network;                  // the caption over the advert: "Advert", "Video", ...
    bool video = false;                   // counts down `videoSeconds` before it is watched
    std::function<void(AdEnd)> onClosed;  // delivered on a later frame than the close
};

class AdHost {
public:
    static constexpr const char* kWindowName = "AdWindow";
    static constexpr const char* kCloseButton = "btnAdClose";
    static constexpr const char* kTitleText = "txtAdTitle";
    static constexpr const char* kCountdownText = "txtAdCountdown";
    static constexpr int kSortOrder = 50;  // above every screen and the message window

    static AdSettings settings;

    // Runs `work` from Pump on a later frame, once `delaySeconds` of real time have passed.
    static void Later(std::function<void()> work, float delaySeconds = 0);
    // Delivers what is due and runs the advert's countdown; one call per frame.
    static void Pump();
    // Whether a new load of `network` fills (rolls the network's dice).
    static bool Fills(Network network);

    // Puts an advert on screen; false (nothing shown) when one is already up.
    static bool Show(AdShow show);
    static bool showing();
    // The close button: the advert goes, and its onClosed follows on a later frame.
    static void Close();
    // Real seconds left of the video on screen (0 when none or when it has run).
    static float secondsLeft();
};

// Calls AdHost::Pump every frame. Put it on an object that survives scene loads.
class AdPump : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace platform::ads
