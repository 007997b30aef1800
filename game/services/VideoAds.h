#pragma once
// The game's side of the video network: the plain video (no reward) and the rewarded video, whose
// finished result pays 5000 through GameInterface.

#include <string>

#include "engine/core/Behaviour.h"
#include "platform/ads/VideoNetwork.h"

class VideoAds : public engine::Behaviour {
public:
    static VideoAds* videoads;
    static constexpr int kReward = 5000;

    bool enableTestMode = false;   // set in the scene
    std::string zoneId = "video";  // the placement last used

    bool ShowAds();
    bool ShowRewordAds();
    void HandleShowResult(platform::ads::ShowResult result);

    void Start() override;
    void OnDestroy() override;
};
