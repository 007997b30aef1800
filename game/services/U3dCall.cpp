/*
 * Turns the game's requests into host calls and keeps no state of its own. Store requests become a
 * market URI that OpenStore tries in the store app first and then as an ordinary URL. Leaderboard
 * and achievement requests go to the live SocialAndroid object, or end in a warning and a message
 * when there is none.
 */
#include "game/services/U3dCall.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/core/GameR.h"
#include "game/services/SocialAndroid.h"
#include "game/ui/MessageWindow.h"
#include "platform/host/HostBridge.h"

using platform::HostBridge;

namespace {

// Without a message window the text is dropped, so callers need no check of their own.
void Tell(const char* message) {
    if (auto* window = MessageWindow::Instance) window->ShowMessage(message);
}

// The store app when it is there, else the same URI through the platform. What became of the link
// is the host's to say (its notice), as the store or the browser coming up is on a phone.
void OpenStore(const std::string& uri) {
    // StartView is tried only when the package can be launched. If either call returns false,
    // control falls through to OpenURL, so a store app that fails to start still leaves the link a
    // second way.
    if (U3dCall::ChecakPacakge(U3dCall::kStorePackage) && HostBridge::StartView(uri, U3dCall::kStorePackage))
        return;
    U3dCall::OpenURL(uri);
}

}  // namespace

void U3dCall::OpenDownload(const std::string& pName) {
    OpenGooglePlay(pName);
}

void U3dCall::RateGame() {
    OpenGooglePlay(GameR::packageName);
}

void U3dCall::OpenGooglePlay(const std::string& pName) {
    OpenStore("market://details?id=" + pName);
}

void U3dCall::ShowMoreGames() {
    OpenStore("market://search?q=pub:Korvane+Games");
}

// A standard exception from the host counts as "cannot launch", which sends OpenStore to its
// fallback and keeps the exception out of the caller.
bool U3dCall::ChecakPacakge(const std::string& pName) {
    try {
        return HostBridge::CanLaunch(pName);
    } catch (const std::exception& e) {
        engine::Log::Warning("services", std::string("exception") + e.what());
        return false;
    }
}

std::string U3dCall::ShareText() {
    return std::string(kProductName) + " Great Game. Download Url " +
           HostBridge::StorePageFor(GameR::packageName);
}

void U3dCall::ShareOther() {
    Tell(HostBridge::Share(kProductName, ShareText(), kShareTitle) ? kShared : kNotShared);
}

void U3dCall::ShowLeaderboardsRequested(int maxlevel, int type) {
    // The pointer is null until SocialAndroid::Start has run and again after its OnDestroy.
    if (auto* social = SocialAndroid::socialAndroid) {
        social->ShowLeaderboardsRequested(maxlevel, type);
        return;
    }
    engine::Log::Warning("services", "ShowLeaderboardsRequested: the game service is not set up");
    Tell(SocialAndroid::kUnavailable);
}

void U3dCall::ShowAchievementsRequested(int maxlevel) {
    if (auto* social = SocialAndroid::socialAndroid) {
        social->ShowAchievementsRequested(maxlevel);
        return;
    }
    engine::Log::Warning("services", "ShowAchievementsRequested: the game service is not set up");
    Tell(SocialAndroid::kUnavailable);
}

void U3dCall::OpenURL(const std::string& url) {
    HostBridge::OpenUrl(url);
}
