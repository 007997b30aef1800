/*
 * Keeps interstitials loaded in three static slots and runs the caller's continuation once an
 * advert opens or the wait for it runs out. A show request takes the first ready slot, starts a
 * load into another and parks the continuation in OnEventTrg; with no slot ready the continuation
 * runs at once. The slots and the banner are static, while the continuation and the watch belong
 * to the behaviour, which network events reach through admobAds. Start must run before the
 * rewarded video can be used, since it fetches that object.
 */
#include "game/services/AdmobAds.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/services/AdsIds.h"
#include "game/services/GameInterface.h"

using platform::ads::AdRequest;
using platform::ads::InterstitialAd;

AdmobAds* AdmobAds::admobAds = nullptr;
std::string AdmobAds::BANNERID;
std::string AdmobAds::INTERSID;
std::shared_ptr<InterstitialAd> AdmobAds::interstitial;
std::shared_ptr<InterstitialAd> AdmobAds::interstitial2;
std::shared_ptr<InterstitialAd> AdmobAds::interstitial0;
std::shared_ptr<platform::ads::BannerView> AdmobAds::_bannerView;
bool AdmobAds::bShowAdmobIng = false;

namespace {
bool classUsed = false;
bool closedSubscribed = false;  // the network's one video object: one handler for the process
}  // namespace

// Returns the statics to their initial values; classUsed is cleared together with the ids so that
// the next use copies them again.
static engine::StaticReset resetAdmobAds([] {
    AdmobAds::admobAds = nullptr;
    AdmobAds::BANNERID.clear();
    AdmobAds::INTERSID.clear();
    AdmobAds::interstitial.reset();
    AdmobAds::interstitial2.reset();
    AdmobAds::interstitial0.reset();
    AdmobAds::_bannerView.reset();
    AdmobAds::bShowAdmobIng = false;
    classUsed = false;
    closedSubscribed = false;
});

void AdmobAds::UseClass() {
    // Once per process: a later change of AdsIds (the promotion configuration) waits for the next.
    if (classUsed) return;
    classUsed = true;
    BANNERID = AdsIds::admobBannerId;
    INTERSID = AdsIds::admobFullId;
}

std::shared_ptr<InterstitialAd> AdmobAds::NewInterstitial() {
    // Must come first: the advert takes INTERSID when it is constructed, and the static loads can
    // be called before Start.
    UseClass();
    auto ad = std::make_shared<InterstitialAd>(INTERSID);
    ad->LoadAd(AdRequest::Default());
    // The handler finds the behaviour through its static: an event may outlive the scene object.
    ad->OnAdOpening([] {
        if (auto* self = admobAds) self->HandleOnAdOpened();
    });
    return ad;
}

void AdmobAds::loadAdMobInterstitial() {
    interstitial = NewInterstitial();
}
void AdmobAds::loadAdMobInterstitial2() {
    interstitial2 = NewInterstitial();
}
void AdmobAds::loadAdMobInterstitial0() {
    interstitial0 = NewInterstitial();
}

bool AdmobAds::CheckInterstitialLoaded() {
    return (interstitial && interstitial->IsLoaded()) || (interstitial2 && interstitial2->IsLoaded()) ||
           (interstitial0 && interstitial0->IsLoaded());
}

void AdmobAds::loadAdmob() {
    if (!CheckInterstitialLoaded()) loadAdMobInterstitial();
}

bool AdmobAds::showAdMobInterstitial(Action action) {
    bShowAdmobIng = false;
    std::shared_ptr<InterstitialAd> shown;
    if (interstitial && interstitial->IsLoaded()) {
        shown = interstitial;
        // The replacement goes into a different slot, so loading it does not release the advert
        // about to be shown.
        loadAdMobInterstitial2();
    } else if (interstitial2 && interstitial2->IsLoaded()) {
        shown = interstitial2;
        loadAdMobInterstitial();
    } else if (interstitial0 && interstitial0->IsLoaded()) {
        shown = interstitial0;
        loadAdMobInterstitial();
    } else {
        loadAdMobInterstitial0();
    }
    if (shown) shown->Show();

    bShowAdmobIng = shown != nullptr;
    OnEventTrg = std::move(action);
    if (shown) {
        // An older watch counts from its own start: one begun 1.5 s ago would run this new
        // continuation after about 0.5 s instead of 2 s.
        StopCoroutine("CheckTimeOut");
        StartCoroutine(CheckTimeOut(), "CheckTimeOut");
    } else {
        // Emptied before the call, because the continuation may itself ask for an advert and park
        // a new one in OnEventTrg.
        Action now = std::move(OnEventTrg);
        OnEventTrg = nullptr;
        if (now) now();
    }
    return shown != nullptr;
}

bool AdmobAds::showAdMobInterstitialOnly(Action action) {
    return showAdMobInterstitial(std::move(action));
}

// Callers must check that OnEventTrg is set, since calling an empty std::function throws. Lowering
// the flag first ends the watch loop and turns the other path into a no-op.
void AdmobAds::RunPending(const char* line) {
    bShowAdmobIng = false;
    Action now = std::move(OnEventTrg);
    OnEventTrg = nullptr;
    now();
    engine::Log::Info("ads", line);
}

engine::Routine AdmobAds::CheckTimeOut() {
    const float start = engine::Time::time();
    while (bShowAdmobIng) {
        // The opening event can arrive during this wait, which is why the flag and the
        // continuation are tested again after it.
        co_await engine::WaitSeconds(kTimeOutStepSeconds);
        // A tenth of a step of slack: ten waits of 0.2 s add up to 2 s within float rounding.
        if (engine::Time::time() - start >= kTimeOutSeconds - 0.02f && bShowAdmobIng && OnEventTrg) {
            RunPending("CheckTimeOut OnEventTrg");
            break;
        }
    }
}

void AdmobAds::HandleOnAdOpened() {
    if (bShowAdmobIng && OnEventTrg) RunPending("HandleOnAdOpened +OnEventTrg");
}

void AdmobAds::loadAdMobRewardVideo() {
    // The pointer is null until Start has run, and the request is then dropped.
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(AdRequest::Default(), AdsIds::admobRewardId);
}

bool AdmobAds::ShowAdMobRewardVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        engine::Log::Info("ads", "ShowAdMobRewardVideoShowAdMobRewardVideoShowAdMobRewardVideo");
        rewardBasedVideo->Show();
        return true;
    }
    // Nothing is ready, so this call only prepares a video for a later attempt.
    loadAdMobRewardVideo();
    return false;
}

void AdmobAds::HandleRewardBasedVideoClosed() {
    // Closing counts, however early: the main network's video pays on every close.
    if (auto& hook = GameInterface::gameInterface) hook->AddCoins(kReward);
    loadAdMobRewardVideo();
}

void AdmobAds::showBanner() {
    UseClass();
    _bannerView = std::make_shared<platform::ads::BannerView>(BANNERID, platform::ads::AdSize::Banner,
                                                              platform::ads::AdPosition::Bottom);
    _bannerView->LoadAd(AdRequest::Default());
}

void AdmobAds::displayAdmobBanner() {
    if (_bannerView) _bannerView->Show();
}

void AdmobAds::hideAdmobBanner() {
    if (_bannerView) _bannerView->Hide();
}

void AdmobAds::Start() {
    // Set before the loads and the subscription, whose handlers find the behaviour through it.
    admobAds = this;
    UseClass();
    loadAdMobInterstitial();
    rewardBasedVideo = &platform::ads::RewardBasedVideoAd::Instance();
    // Each behaviour that starts would otherwise add a handler to the same video object; with two,
    // one close would pay 10000 coins instead of 5000.
    if (!closedSubscribed) {
        closedSubscribed = true;
        rewardBasedVideo->OnAdClosed([] {
            if (auto* self = admobAds) self->HandleRewardBasedVideoClosed();
        });
    }
    loadAdMobRewardVideo();
}

void AdmobAds::OnDestroy() {
    // A newer behaviour may already have registered itself, and its pointer must survive the end
    // of this one.
    if (admobAds == this) admobAds = nullptr;
}
