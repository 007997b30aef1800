/*
 * Shows a plain or a rewarded video if the network has one ready, and reports to the caller
 * whether it was started. The result of a rewarded video arrives later through a callback to
 * HandleShowResult, which pays or logs. Start must have run first, since it initializes the
 * network and sets the pointer the callback uses.
 */
#include "game/services/VideoAds.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdsIds.h"
#include "game/services/GameInterface.h"

using platform::ads::ShowResult;
using platform::ads::VideoNetwork;

VideoAds* VideoAds::videoads = nullptr;
static engine::StaticReset resetVideoAds([] { VideoAds::videoads = nullptr; });

bool VideoAds::ShowAds() {
    zoneId = VideoNetwork::kVideo;
    // False means nothing was shown. zoneId has already changed by then, so it names the last
    // placement asked for, shown or not.
    if (!VideoNetwork::IsReady(zoneId)) return false;
    VideoNetwork::Show(zoneId);
    return true;
}

bool VideoAds::ShowRewordAds() {
    zoneId = VideoNetwork::kRewardedVideo;
    if (!VideoNetwork::IsReady(zoneId)) return false;
    platform::ads::ShowOptions options;
    options.resultCallback = [](ShowResult result) {
        // Looked up when the video ends; if the object has gone by then, the result is dropped and
        // no coins are paid.
        if (auto* self = videoads) self->HandleShowResult(result);
    };
    VideoNetwork::Show(zoneId, options);
    return true;
}

void VideoAds::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            // Finished is the one result that pays. The hook is read at this moment, and a null
            // hook means no payment.
            if (auto& hook = GameInterface::gameInterface) hook->AddCoins(kReward);
            break;
        case ShowResult::Skipped:
            engine::Log::Warning("ads", "Video was skipped.");
            break;
        case ShowResult::Failed:
            engine::Log::Error("ads", "Video failed to show.");
            break;
    }
}

void VideoAds::Start() {
    videoads = this;
    engine::Log::Info("ads", "video network game id " + AdsIds::videoId + ", test mode " +
                                 (enableTestMode ? "True" : "False"));
    VideoNetwork::Initialize(AdsIds::videoId, enableTestMode);
}

void VideoAds::OnDestroy() {
    if (videoads == this) videoads = nullptr;
}
