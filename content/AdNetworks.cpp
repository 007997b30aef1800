/*
 * Settles the advert settings and puts the advert behaviours on the object it is given. Build
 * works on a copy of `options`, lets the environment override single fields and supplies creatives
 * if there are none. It publishes the result in AdHost::settings before adding the behaviours, so
 * they never join the object ahead of their settings.
 */
#include "content/AdNetworks.h"

#include <cstdlib>
#include <string>

#include "content/garage/GaragePictures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdmobAds.h"
#include "game/services/Ads.h"
#include "game/services/ChartboostAds.h"
#include "game/services/VideoAds.h"

namespace content {

platform::ads::AdSettings AdNetworks::options;
static engine::StaticReset resetAdNetworks([] { AdNetworks::options = {}; });

namespace {

// The environment's number for a setting, when it gives one in [min, max].
template <class T>
void FromEnvironment(const char* variable, double min, double max, T& value) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    // Text without a number leaves `end` at the start, and leftovers such as the "s" of "5s" are
    // refused too. The range test is negated so that NaN, which fails both comparisons, is also
    // refused.
    if (end == text || *end != '\0' || !(read >= min && read <= max)) {
        engine::Log::Once(engine::LogLevel::Warning, "ads",
                          std::string(variable) + " has an unusable value \"" + text + "\": it is ignored");
        return;
    }
    value = static_cast<T>(read);
}

}  // namespace

void AdNetworks::Build(engine::GameObject& keeper) {
    platform::ads::AdSettings chosen = options;
    FromEnvironment("CARDRIVE_AD_FILL", 0, 1, chosen.fillRate);
    FromEnvironment("CARDRIVE_AD_DELAY", 0, 600, chosen.loadDelaySeconds);
    FromEnvironment("CARDRIVE_AD_VIDEO", 0, 600, chosen.videoSeconds);
    FromEnvironment("CARDRIVE_AD_SEED", 0, 4294967295.0, chosen.seed);
    if (chosen.creatives.empty())
        for (int game = 0; game < pictures::kSiblingGames; ++game)
            chosen.creatives.push_back({pictures::GameBanner(game), pictures::GameName(game)});
    platform::ads::AdHost::settings = chosen;

    keeper.AddComponent<platform::ads::AdPump>();
    keeper.AddComponent<Ads>();
    keeper.AddComponent<AdmobAds>();
    keeper.AddComponent<ChartboostAds>();
    keeper.AddComponent<VideoAds>();
}

}  // namespace content
