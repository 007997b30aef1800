/*
 * A button request first stores its values and showType, then continues at once for an
 * authenticated player or after Authenticate answers. SignInCallback reads showType to choose the
 * next step: submitScorex posts the score and opens the leaderboard from the post's answer, while
 * SubmitAchievementE sends its reports and opens the achievements screen. The service pointer is
 * fetched through Service() for each operation, so when it is null the operation ends with a
 * warning and a message.
 */
#include "game/services/SocialAndroid.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/services/SocialIds.h"
#include "game/ui/MessageWindow.h"
#include "platform/social/GameService.h"

using platform::GameService;

SocialAndroid* SocialAndroid::socialAndroid = nullptr;
static engine::StaticReset resetSocialAndroid([] { SocialAndroid::socialAndroid = nullptr; });

namespace {

// The service, or null with one line and a message the player can read.
GameService* Service(const char* operation) {
    if (GameService* service = GameService::Instance) return service;
    engine::Log::Warning("services", std::string(operation) + ": the game service is not available");
    if (auto* window = MessageWindow::Instance) window->ShowMessage(SocialAndroid::kUnavailable);
    return nullptr;
}

}  // namespace

void SocialAndroid::Start() {
    socialAndroid = this;
    SetPlayGame();
}

void SocialAndroid::OnDestroy() {
    // Only the registered object clears the pointer; destroying an older duplicate leaves a newer
    // instance reachable.
    if (socialAndroid == this) socialAndroid = nullptr;
}

void SocialAndroid::SetPlayGame() {
    GameService* service = Service("SetPlayGame");
    if (!service) return;
    const platform::ClientConfiguration config = GameService::DefaultConfiguration();
    service->SetDebugLog(true);
    service->Initialize(config);
    service->Activate();
}

void SocialAndroid::SignIn() {
    engine::Log::Info("services", "clicked:SignIn");
    if (GameService* service = Service("SignIn"))
        service->Authenticate([](bool ok) {
            // The lambda captures nothing and looks the object up when the answer arrives, so an
            // answer that comes after OnDestroy is dropped and does not reach a destroyed object.
            if (auto* self = socialAndroid) self->SignInCallback(ok);
        });
}

// After a plain SignIn with no earlier request, showType 0 and tmptype 0 lead to submitScorex,
// which then posts nothing.
void SocialAndroid::SignInCallback(bool success) {
    if (!success) return;
    if (showType == 1)
        SubmitAchievementE();
    else if (showType == 0)
        submitScorex();
}

void SocialAndroid::ShowLeaderboardsRequested(int maxlevel, int type) {
    // Stored before the service is asked, because SignInCallback takes no request data and reads
    // these fields.
    showType = 0;
    tmpscore = maxlevel;
    tmptype = type;
    GameService* service = Service("ShowLeaderboardsRequested");
    if (!service) return;
    if (service->IsAuthenticated())
        submitScorex();
    else
        service->Authenticate([](bool ok) {
            if (auto* self = socialAndroid) self->SignInCallback(ok);
        });
}

void SocialAndroid::ShowAchievementsRequested(int maxLevel) {
    cjmaxLevel = maxLevel;
    showType = 1;
    GameService* service = Service("ShowAchievementsRequested");
    if (!service) return;
    if (service->IsAuthenticated())
        SubmitAchievementE();
    else
        service->Authenticate([](bool ok) {
            if (auto* self = socialAndroid) self->SignInCallback(ok);
        });
}

void SocialAndroid::submitScorex() {
    if (tmptype == 1) DoPostScore(tmpscore, SocialIds::leaderboard);
}

// The loop stops at the first threshold not exceeded, so kThresholds must stay ascending and match
// the order of ids. A value of 35 passes 10, 20 and 30 and stops at 50, giving three reports;
// exactly 10 gives none.
void SocialAndroid::SubmitAchievementE() {
    const std::string* ids[5] = {&SocialIds::achievement1, &SocialIds::achievement2, &SocialIds::achievement3,
                                 &SocialIds::achievement4, &SocialIds::achievement5};
    // Nested: a value only reaches a threshold after passing every lower one.
    for (int i = 0; i < 5 && cjmaxLevel > kThresholds[i]; ++i)
        DoAchievementUnlock(*ids[i], static_cast<float>(cjmaxLevel));
    // Opens even when no threshold was passed, and does not wait for the reports to be answered.
    DoAchievementUI();
}

void SocialAndroid::DoPostScore(int score, const std::string& gpgid) {
    GameService* service = Service("DoPostScore");
    if (!service) return;
    // Posted or not, the player sees the leaderboard.
    service->ReportScore(static_cast<std::int64_t>(score), gpgid, [](bool) {
        if (auto* self = socialAndroid) self->DoLeaderboardUI();
    });
}

void SocialAndroid::DoAchievementUnlock(const std::string& gpdid, float score) {
    if (GameService* service = Service("DoAchievementUnlock"))
        service->ReportProgress(gpdid, static_cast<double>(score), nullptr);  // answers are ignored
}

void SocialAndroid::DoLeaderboardUI() {
    if (GameService* service = Service("DoLeaderboardUI")) service->ShowLeaderboardUI();
}

void SocialAndroid::DoAchievementUI() {
    if (GameService* service = Service("DoAchievementUI")) service->ShowAchievementsUI();
}
