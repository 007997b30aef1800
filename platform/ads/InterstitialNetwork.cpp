/*
 * Simulates an advert network on top of AdHost, with one slot per advert kind and location that
 * goes from empty to loading to cached, and back to empty when shown. Cache rolls for a fill and
 * queues Loaded, which settles the slot and tells the listeners. ShowKind spends the slot, then in
 * queued work asks the listeners, displays and reports; its close step may call Cache again. The
 * public methods mostly pick a kind and forward to these helpers. They share one unlocked state,
 * so calls belong on the main thread, where AdHost delivers its work.
 */
#include "platform/ads/InterstitialNetwork.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "platform/ads/AdHost.h"

namespace platform::ads {

namespace {

// Half of the slot key, and what the helpers branch on to choose the matching callbacks.
enum class Kind { Interstitial, Rewarded, MoreApps, InPlay };

// Both flags false means empty: not asked for yet, failed, or already taken by a show. The two are
// not true together, because Cache starts a load only from an empty slot and Loaded clears one
// flag as it sets the other.
struct Slot {
    bool loading = false;
    bool cached = false;
};

// Slots are keyed by kind and location together, so an interstitial and a rewarded video at
// "Default" load and show independently. Listeners are plain pointers that are not owned here.
struct State {
    bool initialized = false;
    bool autoCache = true;
    std::string mediation;
    std::map<std::pair<Kind, std::string>, Slot> slots;
    std::vector<InterstitialListener*> listeners;
};

State state;
// Assigning a fresh State drops slots and listeners alike and turns automatic caching back on, so
// listeners have to subscribe again after a static reset.
engine::StaticReset resetInterstitialNetwork([] { state = {}; });

// Every subscribed listener, skipping any that unsubscribed during the delivery.
void Notify(const std::function<void(InterstitialListener&)>& call) {
    // Iterates over a copy because a callback may add or remove listeners, which would invalidate
    // iterators into the live vector. A listener added during delivery first hears the next event.
    const std::vector<InterstitialListener*> now = state.listeners;
    for (InterstitialListener* l : now)
        if (std::find(state.listeners.begin(), state.listeners.end(), l) != state.listeners.end()) call(*l);
}

// The listener list is read when the work runs, not when it is queued, so one that subscribes in
// between still receives the event.
void NotifyLater(std::function<void(InterstitialListener&)> call, float delaySeconds = 0) {
    AdHost::Later([call = std::move(call)] { Notify(call); }, delaySeconds);
}

// Every listener must agree.
bool AllAgree(const std::function<bool(InterstitialListener&)>& ask) {
    const std::vector<InterstitialListener*> now = state.listeners;
    bool yes = true;
    // The question stands before `&& yes` so that short-circuiting cannot skip it: after one
    // listener says no, the remaining ones are still asked.
    for (InterstitialListener* l : now) yes = ask(*l) && yes;
    return yes;
}

// Settles a load with the fill decided when it was requested. The slot is updated before anyone is
// notified, so a listener that calls Has or a show from its callback already sees the result.
void Loaded(Kind kind, const std::string& location, bool fills) {
    Slot& slot = state.slots[{kind, location}];
    slot.loading = false;
    slot.cached = fills;
    const CBImpressionError error = CBImpressionError::NoAdFound;
    switch (kind) {
        case Kind::Interstitial:
            if (fills)
                Notify([&](InterstitialListener& l) { l.didCacheInterstitial(location); });
            else
                Notify([&](InterstitialListener& l) { l.didFailToLoadInterstitial(location, error); });
            break;
        case Kind::Rewarded:
            if (fills)
                Notify([&](InterstitialListener& l) { l.didCacheRewardedVideo(location); });
            else
                Notify([&](InterstitialListener& l) { l.didFailToLoadRewardedVideo(location, error); });
            break;
        case Kind::MoreApps:
            if (fills)
                Notify([&](InterstitialListener& l) { l.didCacheMoreApps(location); });
            else
                Notify([&](InterstitialListener& l) { l.didFailToLoadMoreApps(location, error); });
            break;
        case Kind::InPlay:
            if (fills)
                Notify([&](InterstitialListener& l) { l.didCacheInPlay(location); });
            else
                Notify([&](InterstitialListener& l) { l.didFailToLoadInPlay(location, error); });
            break;
    }
}

void Cache(Kind kind, const std::string& location) {
    Slot& slot = state.slots[{kind, location}];
    // A repeated request is dropped silently: it rolls no dice and brings no second callback.
    if (slot.loading || slot.cached) return;
    if (!state.initialized) {
        // Nothing loads before the network knows the application.
        AdHost::Later([kind, location] {
            const CBImpressionError e = CBImpressionError::SessionNotStarted;
            if (kind == Kind::Interstitial)
                Notify([&](InterstitialListener& l) { l.didFailToLoadInterstitial(location, e); });
            if (kind == Kind::Rewarded)
                Notify([&](InterstitialListener& l) { l.didFailToLoadRewardedVideo(location, e); });
            if (kind == Kind::MoreApps)
                Notify([&](InterstitialListener& l) { l.didFailToLoadMoreApps(location, e); });
            if (kind == Kind::InPlay)
                Notify([&](InterstitialListener& l) { l.didFailToLoadInPlay(location, e); });
        });
        // The slot is left empty and no dice are rolled, so the location can be requested again
        // once the network is initialised. Two requests made before that get two failures.
        return;
    }
    slot.loading = true;
    const bool fills = AdHost::Fills(Network::Interstitial);
    AdHost::Later([kind, location, fills] { Loaded(kind, location, fills); },
                  AdHost::settings.loadDelaySeconds);
}

// Looks up with find rather than operator[], so asking about an unknown location does not create a
// slot.
bool Has(Kind kind, const std::string& location) {
    auto it = state.slots.find({kind, location});
    return it != state.slots.end() && it->second.cached;
}

// Takes the cached advert now; on a later frame asks the listeners and puts it on screen.
void ShowKind(Kind kind, const std::string& location) {
    if (!Has(kind, location)) return;
    // Cleared before the work is queued, so a second show of the same location in the same frame
    // finds nothing and returns.
    state.slots[{kind, location}].cached = false;
    AdHost::Later([kind, location] {
        bool agree = true;
        if (kind == Kind::Interstitial)
            agree = AllAgree([&](InterstitialListener& l) { return l.shouldDisplayInterstitial(location); });
        if (kind == Kind::Rewarded)
            agree = AllAgree([&](InterstitialListener& l) { return l.shouldDisplayRewardedVideo(location); });
        if (kind == Kind::MoreApps)
            agree = AllAgree([&](InterstitialListener& l) { return l.shouldDisplayMoreApps(location); });
        // A refusal leaves the advert spent. No display or close callback follows, and no
        // automatic reload either, since that starts from onClosed.
        if (!agree) return;
        if (kind == Kind::Rewarded) Notify([&](InterstitialListener& l) { l.willDisplayVideo(location); });

        AdShow show;
        show.network = kind == Kind::Rewarded   ? "Rewarded video"
                       : kind == Kind::MoreApps ? "More games"
                                                : "Advert";
        show.video = kind == Kind::Rewarded;
        show.onClosed = [kind, location](AdEnd end) {
            if (kind == Kind::Interstitial) {
                Notify([&](InterstitialListener& l) { l.didCloseInterstitial(location); });
                Notify([&](InterstitialListener& l) { l.didDismissInterstitial(location); });
            } else if (kind == Kind::Rewarded) {
                // Only a rewarded video cares how it ended. With videoSeconds at 5, closing after
                // 3 seconds gives close and dismiss alone; running to the end reports completion
                // with 5000 first, then close and dismiss.
                if (end == AdEnd::Watched)
                    Notify([&](InterstitialListener& l) {
                        l.didCompleteRewardedVideo(location, InterstitialNetwork::kReward);
                    });
                Notify([&](InterstitialListener& l) { l.didCloseRewardedVideo(location); });
                Notify([&](InterstitialListener& l) { l.didDismissRewardedVideo(location); });
            } else {
                Notify([&](InterstitialListener& l) { l.didCloseMoreApps(location); });
                Notify([&](InterstitialListener& l) { l.didDismissMoreApps(location); });
            }
            // Read at closing time, so a change made while the advert was up counts. It comes
            // after the callbacks: if a listener has already asked for the same slot, Cache sees
            // it loading and does nothing more.
            if (state.autoCache) Cache(kind, location);
        };
        // When another advert is already up, this one is not queued for later and its onClosed is
        // dropped with it.
        if (!AdHost::Show(std::move(show))) return;
        // Sent in the same queued step that put the advert up, so it precedes the close callbacks,
        // which AdHost delivers on a later frame.
        if (kind == Kind::Interstitial)
            Notify([&](InterstitialListener& l) { l.didDisplayInterstitial(location); });
        if (kind == Kind::Rewarded)
            Notify([&](InterstitialListener& l) { l.didDisplayRewardedVideo(location); });
        if (kind == Kind::MoreApps) Notify([&](InterstitialListener& l) { l.didDisplayMoreApps(location); });
    });
}

}  // namespace

const char* ToString(CBImpressionError error) {
    switch (error) {
        case CBImpressionError::Internal:
            return "INTERNAL";
        case CBImpressionError::NoAdFound:
            return "NO_AD_FOUND";
        case CBImpressionError::SessionNotStarted:
            return "SESSION_NOT_STARTED";
        case CBImpressionError::TooManyConnections:
            return "TOO_MANY_CONNECTIONS";
        case CBImpressionError::FirstSessionInterstitialsDisabled:
            return "FIRST_SESSION_INTERSTITIALS_DISABLED";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new enumerator is left out.
    return "INTERNAL";
}

const char* ToString(CBClickError error) {
    switch (error) {
        case CBClickError::UriInvalid:
            return "URI_INVALID";
        case CBClickError::UriUnrecognized:
            return "URI_UNRECOGNIZED";
        case CBClickError::AgeGateFailure:
            return "AGE_GATE_FAILURE";
        case CBClickError::NoHostActivity:
            return "NO_HOST_ACTIVITY";
        case CBClickError::Internal:
            return "INTERNAL";
    }
    return "INTERNAL";
}

void InterstitialNetwork::CreateWithAppId(const std::string& appId, const std::string& appSignature) {
    // Evaluated afresh on each call, so a later call with an empty argument makes the network
    // uninitialised again. Slots already cached are not touched.
    state.initialized = !appId.empty() && !appSignature.empty();
    if (!state.initialized)
        engine::Log::Warning("ads", "interstitial network: no application identifier or signature");
    // Copied so that the queued callback reports the outcome of this call even if another call
    // changes the state first.
    const bool status = state.initialized;
    NotifyLater([status](InterstitialListener& l) { l.didInitialize(status); });
}

bool InterstitialNetwork::IsInitialized() {
    return state.initialized;
}
void InterstitialNetwork::SetAutoCacheAds(bool autoCache) {
    state.autoCache = autoCache;
}
bool InterstitialNetwork::GetAutoCacheAds() {
    return state.autoCache;
}
void InterstitialNetwork::SetMediation(const std::string& mediator, const std::string& version) {
    state.mediation = mediator + " " + version;
}
std::string InterstitialNetwork::mediation() {
    return state.mediation;
}

void InterstitialNetwork::CacheInterstitial(const std::string& location) {
    Cache(Kind::Interstitial, location);
}
bool InterstitialNetwork::HasInterstitial(const std::string& location) {
    return Has(Kind::Interstitial, location);
}
void InterstitialNetwork::ShowInterstitial(const std::string& location) {
    ShowKind(Kind::Interstitial, location);
}
void InterstitialNetwork::CacheRewardedVideo(const std::string& location) {
    Cache(Kind::Rewarded, location);
}
bool InterstitialNetwork::HasRewardedVideo(const std::string& location) {
    return Has(Kind::Rewarded, location);
}
void InterstitialNetwork::ShowRewardedVideo(const std::string& location) {
    ShowKind(Kind::Rewarded, location);
}
void InterstitialNetwork::CacheMoreApps(const std::string& location) {
    Cache(Kind::MoreApps, location);
}
bool InterstitialNetwork::HasMoreApps(const std::string& location) {
    return Has(Kind::MoreApps, location);
}
void InterstitialNetwork::ShowMoreApps(const std::string& location) {
    ShowKind(Kind::MoreApps, location);
}
// In-play adverts can be cached and queried but have no show call, so a filled slot stays cached
// and further requests for that location return without a callback.
void InterstitialNetwork::CacheInPlay(const std::string& location) {
    Cache(Kind::InPlay, location);
}
bool InterstitialNetwork::HasInPlay(const std::string& location) {
    return Has(Kind::InPlay, location);
}

// Null and already subscribed pointers are ignored, so a listener gets each event once however
// often it was added, and one RemoveListener is enough.
void InterstitialNetwork::AddListener(InterstitialListener* listener) {
    if (listener &&
        std::find(state.listeners.begin(), state.listeners.end(), listener) == state.listeners.end())
        state.listeners.push_back(listener);
}
void InterstitialNetwork::RemoveListener(InterstitialListener* listener) {
    state.listeners.erase(std::remove(state.listeners.begin(), state.listeners.end(), listener),
                          state.listeners.end());
}
int InterstitialNetwork::listenerCount() {
    return static_cast<int>(state.listeners.size());
}

}  // namespace platform::ads
