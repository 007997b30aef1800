#pragma once
// The stand-in for the video network's SDK: initialised with the game's identifier and a test-mode
// flag, it keeps two placements, "video" (skippable) and "rewardedVideo", loaded by
// AdHost::settings (test mode always fills, as the network's test adverts do). Showing a ready
// placement puts its video on screen; the optional result callback follows on a later frame:
// Finished when the video ran to the end before it was closed, Skipped when it was closed earlier,
// Failed when the placement was not ready. A shown placement loads its next video.

#include <functional>
#include <string>

namespace platform::ads {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // may be empty
};

class VideoNetwork {
public:
    static constexpr const char* kVideo = "video";
    static constexpr const char* kRewardedVideo = "rewardedVideo";

    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool testMode();
    static bool IsReady(const std::string& placement);
    static void Show(const std::string& placement, ShowOptions options = {});
};

}  // namespace platform::ads
