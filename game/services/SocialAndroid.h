#pragma once
// The game's side of the leaderboard and achievement service (platform::GameService, reached through
// its Instance): sets the service up before its first frame, and turns the leaderboard and
// achievement buttons into a score post or progress reports followed by the service's screen,
// signing the player in first when needed.
//
// A request waits in the fields below while the sign-in runs; a later request overwrites it. A
// refused sign-in drops it silently. Lives on the start scene's persistent object.
// Main thread only; the service answers on the main thread.

#include <string>

#include "engine/core/Behaviour.h"

class SocialAndroid : public engine::Behaviour {
public:
    static SocialAndroid* socialAndroid;  // set before the first frame
    // What the player reads when the service itself is missing from the build.
    static constexpr const char* kUnavailable = "Not available in this version";

    int tmpscore = 0;    // score waiting to be posted
    int tmptype = 0;     // leaderboard kind waiting (1: best score, the only one posted)
    int cjmaxLevel = 0;  // value waiting for the achievement check
    int showType = 0;    // 0: a leaderboard request is pending, 1: an achievement request

    // The achievement thresholds, in the order of SocialIds::achievement1..5: an achievement is
    // reported when the value is above its threshold.
    static constexpr int kThresholds[5] = {10, 20, 30, 50, 70};

    void Start() override;
    void OnDestroy() override;

    void SetPlayGame();
    void SignIn();
    void SignInCallback(bool success);
    void ShowLeaderboardsRequested(int maxlevel, int type);
    void ShowAchievementsRequested(int maxLevel);
    void submitScorex();
    void SubmitAchievementE();
    void DoPostScore(int score, const std::string& gpgid);
    void DoAchievementUnlock(const std::string& gpdid, float score);
    void DoLeaderboardUI();
    void DoAchievementUI();
};
