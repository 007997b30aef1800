/*
 * Keeps the load state of each placement in one file-wide record, keyed by name. Initialize starts
 * the first two loads, Load marks a placement ready after a delay, and Show spends that readiness.
 * Closing the video reports the result and starts the next load, so the cycle keeps itself going.
 */
#include "platform/ads/VideoNetwork.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "platform/ads/AdHost.h"

namespace platform::ads {

namespace {

struct Placement {
    bool loading = false;
    bool ready = false;
};

struct State {
    bool initialized = false;
    bool test = false;
    std::map<std::string, Placement> placements;
};

State state;
engine::StaticReset resetVideoNetwork([] { state = {}; });

void Load(const std::string& placement) {
    Placement& p = state.placements[placement];
    // At most one load per placement is in flight, and a video still waiting to be shown is kept.
    if (p.loading || p.ready) return;
    p.loading = true;
    // The outcome is settled at the request, so settings changed during the delay do not affect
    // it.
    const bool fills = AdHost::Fills(Network::Video) || state.test;
    AdHost::Later(
        [placement, fills] {
            // Looked up again by name, because a reset during the delay replaces the map and would
            // leave a reference dangling.
            Placement& q = state.placements[placement];
            q.loading = false;
            q.ready = fills;
            if (!fills) engine::Log::Info("ads", "video network: no video for placement " + placement);
        },
        AdHost::settings.loadDelaySeconds);
}

}  // namespace

void VideoNetwork::Initialize(const std::string& gameId, bool testMode) {
    if (state.initialized) return;
    // An empty identifier leaves the network uninitialised, so a later call with a real one still
    // works.
    if (gameId.empty()) {
        engine::Log::Warning("ads", "video network: no game identifier, nothing will load");
        return;
    }
    state.initialized = true;
    // Set before the loads below, which read it to decide whether they fill.
    state.test = testMode;
    Load(kVideo);
    Load(kRewardedVideo);
}

bool VideoNetwork::isInitialized() {
    return state.initialized;
}

bool VideoNetwork::testMode() {
    return state.test;
}

bool VideoNetwork::IsReady(const std::string& placement) {
    auto it = state.placements.find(placement);
    return it != state.placements.end() && it->second.ready;
}

void VideoNetwork::Show(const std::string& placement, ShowOptions options) {
    auto callback = std::move(options.resultCallback);
    // Failures are queued, so the caller never gets its callback from inside Show.
    auto answer = [callback](ShowResult result) {
        if (callback) AdHost::Later([callback, result] { callback(result); });
    };
    if (!IsReady(placement)) {
        answer(ShowResult::Failed);
        return;
    }
    AdShow show;
    show.network = placement == kRewardedVideo ? "Rewarded video" : "Video";
    show.video = true;
    show.onClosed = [placement, callback](AdEnd end) {
        if (callback) callback(end == AdEnd::Watched ? ShowResult::Finished : ShowResult::Skipped);
        Load(placement);
    };
    if (!AdHost::Show(std::move(show))) {
        answer(ShowResult::Failed);
        return;
    }
    // Must be cleared before the video closes, or the Load in onClosed would return at once.
    state.placements[placement].ready = false;
}

}  // namespace platform::ads
