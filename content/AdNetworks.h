#pragma once
// The advert networks of the start scene: their settings for this process and the behaviours on the
// start scene's object that survives loads (the pump, Ads and the three network behaviours).
//
// The settings start from `options` (no advert fills unless something asks: the windowed game sets a
// fill rate; tests set their own) and then the environment, which wins:
//   CARDRIVE_AD_FILL=0..1      the chance that a load fills
//   CARDRIVE_AD_DELAY=SECONDS  real seconds from a load to its answer
//   CARDRIVE_AD_VIDEO=SECONDS  how long a video runs before it counts as watched
//   CARDRIVE_AD_SEED=N         seeds the fill dice
// A value that does not read as a number in range is said once in the log and ignored.

#include "platform/ads/AdHost.h"

namespace engine {
class GameObject;
}

namespace content {

struct AdNetworks {
    static platform::ads::AdSettings options;

    // Fills the networks' settings (the maker's games as the adverts' pictures) and adds the
    // behaviours to `keeper`, the object that survives loads.
    static void Build(engine::GameObject& keeper);
};

}  // namespace content
