/*
 * Simulates the main advert network: interstitial objects, a single rewarded video and a banner
 * strip. Each load rolls AdHost's dice at once and queues the answer, which updates the status
 * and, for the two full-screen kinds, fires the subscribed handlers. Full-screen adverts go
 * through AdHost::Show and hear of their closing through onClosed, while the banner builds its own
 * canvas. Interstitials and banners keep their state in a Shared block that queued work holds only
 * weakly, so it may outlive them; the rewarded video uses one file-level state. Nothing is locked,
 * so calls belong on the main thread.
 */
#include "platform/ads/MainAdNetwork.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdHost.h"

namespace platform::ads {

namespace {

void Fire(const std::vector<AdEvent>& handlers) {
    // A copy: a handler may subscribe more (a fresh load from inside a closed event).
    const std::vector<AdEvent> now = handlers;
    // Empty handlers are skipped, because calling an empty std::function throws. Handlers added
    // during this loop wait for the next event.
    for (const AdEvent& h : now)
        if (h) h();
}

}  // namespace

// ---- Interstitials -----------------------------------------------------------------------------

struct InterstitialAd::Shared {
    // Used here only to name the unit in the log; it has no influence on whether a load fills.
    std::string unitId;
    Status status = Status::Empty;
    std::vector<AdEvent> loaded, failed, opening, closed;
};

InterstitialAd::InterstitialAd(std::string unitId) : shared(std::make_shared<Shared>()) {
    shared->unitId = std::move(unitId);
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    // Failed and Spent pass this check, so the same object can be loaded again after a miss or a
    // show.
    if (shared->status == Status::Loading || shared->status == Status::Loaded) return;
    shared->status = Status::Loading;
    const bool fills = AdHost::Fills(Network::Main);
    // Weak, so a pending load does not keep a discarded advert alive; its answer is then dropped
    // without firing handlers.
    std::weak_ptr<Shared> weak = shared;
    AdHost::Later(
        [weak, fills] {
            // The locked pointer holds the state until the handlers have run, even if one of them
            // destroys the advert.
            auto s = weak.lock();
            if (!s || s->status != Status::Loading) return;
            // Set before the handlers fire, so a loaded handler can call Show and a failed handler
            // can call LoadAd straight away.
            s->status = fills ? Status::Loaded : Status::Failed;
            if (!fills) engine::Log::Info("ads", "main network: no interstitial for " + s->unitId);
            Fire(fills ? s->loaded : s->failed);
        },
        AdHost::settings.loadDelaySeconds);
}

bool InterstitialAd::IsLoaded() const {
    return shared->status == Status::Loaded;
}

void InterstitialAd::Show() {
    if (shared->status != Status::Loaded) return;
    std::weak_ptr<Shared> weak = shared;
    AdShow show;
    show.network = "Advert";
    show.onClosed = [weak](AdEnd) {
        if (auto s = weak.lock()) Fire(s->closed);
    };
    // Must come before the status change, since a false result has to leave the advert Loaded for
    // a later try.
    if (!AdHost::Show(std::move(show))) return;  // another advert is up: this one stays loaded
    // Spent as soon as it is on screen, so a new load may start while this advert is still up.
    shared->status = Status::Spent;
    if (AdHost::settings.reportOpened)
        AdHost::Later([weak] {
            if (auto s = weak.lock()) Fire(s->opening);
        });
}

InterstitialAd::Status InterstitialAd::status() const {
    return shared->status;
}
const std::string& InterstitialAd::unitId() const {
    return shared->unitId;
}
void InterstitialAd::OnAdLoaded(AdEvent handler) {
    shared->loaded.push_back(std::move(handler));
}
void InterstitialAd::OnAdFailedToLoad(AdEvent handler) {
    shared->failed.push_back(std::move(handler));
}
void InterstitialAd::OnAdOpening(AdEvent handler) {
    shared->opening.push_back(std::move(handler));
}
void InterstitialAd::OnAdClosed(AdEvent handler) {
    shared->closed.push_back(std::move(handler));
}

// ---- The rewarded video ------------------------------------------------------------------------

struct RewardedState {
    RewardBasedVideoAd::Status status = RewardBasedVideoAd::Status::Empty;
    int generation = 0;  // a load answers only if no other load or show came after it
    std::vector<AdEvent> loaded, failed, opening, rewarded, closed;
};

namespace {
RewardedState rewarded;
// Clears the handlers along with the status, so subscribers must register again after a static
// reset.
engine::StaticReset resetRewarded([] { rewarded = {}; });
}  // namespace

// The object is only a handle: its methods work on the file-level state, so a reference to it
// stays usable across a static reset.
RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd instance;
    return instance;
}

void RewardBasedVideoAd::LoadAd(const AdRequest& /*request*/, const std::string& unitId) {
    // Unlike an interstitial, the video also refuses to load while it is showing; loading opens
    // again once the close has been delivered.
    if (rewarded.status == Status::Loading || rewarded.status == Status::Loaded ||
        rewarded.status == Status::Showing)
        return;
    rewarded.status = Status::Loading;
    // The answer carries this number and counts only while it is still current. If a load takes 1
    // and the counter has since moved to 2, the answer for 1 is ignored.
    const int generation = ++rewarded.generation;
    const bool fills = AdHost::Fills(Network::Main);
    AdHost::Later(
        [generation, fills, unitId] {
            if (rewarded.generation != generation || rewarded.status != Status::Loading) return;
            rewarded.status = fills ? Status::Loaded : Status::Failed;
            if (!fills) engine::Log::Info("ads", "main network: no rewarded video for " + unitId);
            Fire(fills ? rewarded.loaded : rewarded.failed);
        },
        AdHost::settings.loadDelaySeconds);
}

bool RewardBasedVideoAd::IsLoaded() const {
    return rewarded.status == Status::Loaded;
}

void RewardBasedVideoAd::Show() {
    if (rewarded.status != Status::Loaded) return;
    AdShow show;
    show.network = "Rewarded video";
    show.video = true;
    show.onClosed = [](AdEnd end) {
        // Emptied before the handlers run, so a rewarded or closed handler can ask for the next
        // video at once; LoadAd would refuse while the status is Showing.
        rewarded.status = Status::Empty;
        // The reward comes before the closed event and only for a video that ran to its end. With
        // videoSeconds at 5, closing after 2 seconds fires closed alone.
        if (end == AdEnd::Watched) Fire(rewarded.rewarded);
        Fire(rewarded.closed);
    };
    if (!AdHost::Show(std::move(show))) return;
    // Setting this after Show is sound because onClosed arrives on a later frame and so cannot be
    // overwritten here.
    rewarded.status = Status::Showing;
    ++rewarded.generation;
    AdHost::Later([] { Fire(rewarded.opening); });
}

RewardBasedVideoAd::Status RewardBasedVideoAd::status() const {
    return rewarded.status;
}
void RewardBasedVideoAd::OnAdLoaded(AdEvent handler) {
    rewarded.loaded.push_back(std::move(handler));
}
void RewardBasedVideoAd::OnAdFailedToLoad(AdEvent handler) {
    rewarded.failed.push_back(std::move(handler));
}
void RewardBasedVideoAd::OnAdOpening(AdEvent handler) {
    rewarded.opening.push_back(std::move(handler));
}
void RewardBasedVideoAd::OnAdRewarded(AdEvent handler) {
    rewarded.rewarded.push_back(std::move(handler));
}
void RewardBasedVideoAd::OnAdClosed(AdEvent handler) {
    rewarded.closed.push_back(std::move(handler));
}

// ---- The banner --------------------------------------------------------------------------------

struct BannerView::Shared {
    std::string unitId;
    bool loading = false;
    bool loaded = false;
    // Kept apart from loaded, so Hide works before the answer arrives: the load still completes,
    // but the strip stays away until Show.
    bool hidden = false;
    // A weak handle: it reads as null before the first build and after the object is destroyed,
    // and Apply then builds a new strip when one is due.
    engine::Weak<engine::GameObject> root;

    // The strip along the bottom edge: the maker's game and its name, over the game's screens but
    // under a full-screen advert. Built once the banner has loaded; kept across scene loads.
    void Build() {
        using engine::Color;
        engine::GameObject* canvas = engine::GameObject::Create("AdBannerCanvas");
        // With kSortOrder at 50 this gives 45, which keeps the strip beneath the full-screen
        // advert.
        canvas->AddComponent<engine::Canvas>()->sortOrder = AdHost::kSortOrder - 5;
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        engine::DontDestroyOnLoad(canvas);
        root = canvas;

        engine::GameObject* strip = engine::GameObject::Create(kBannerName, &canvas->transform());
        auto* rect = strip->AddComponent<engine::RectTransform>();
        // Anchors and pivot all sit at the bottom centre, so the strip keeps its 640 by 100 size
        // and rests on the screen edge at whatever width the canvas has.
        rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        rect->pivot = {0.5f, 0};
        rect->sizeDelta = {640, 100};
        strip->AddComponent<engine::Image>()->color = Color(0.08f, 0.09f, 0.13f, 0.96f);

        const auto& creatives = AdHost::settings.creatives;
        // Takes the first creative and does not rotate. An empty list gives a card with no
        // picture.
        const Creative shown = creatives.empty() ? Creative{"", "Korvane Games"} : creatives.front();
        engine::GameObject* pic = engine::GameObject::Create("imgAdBannerPicture", &strip->transform());
        auto* picRect = pic->AddComponent<engine::RectTransform>();
        // With centred pivots the picture spans -307 to -77 and the title -70 to 310, so they do
        // not overlap and both fit the strip's -320 to 320.
        picRect->anchoredPosition = {-192, 0};
        picRect->sizeDelta = {230, 90};
        auto* image = pic->AddComponent<engine::Image>();
        image->sprite = shown.picture;
        image->raycastTarget = false;

        engine::GameObject* title = engine::GameObject::Create("txtAdBannerTitle", &strip->transform());
        auto* titleRect = title->AddComponent<engine::RectTransform>();
        titleRect->anchoredPosition = {120, 0};
        titleRect->sizeDelta = {380, 80};
        auto* text = title->AddComponent<engine::Text>();
        text->text = shown.title + "\nFree on the store";
        text->fontSize = 24;
        text->bold = true;
        text->color = Color::white();
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
    }
    // The one place that turns the flags into something on screen; call it after changing loaded
    // or hidden. Building waits until the strip is first to be seen, so a banner that never fills
    // creates no objects.
    void Apply() {
        const bool show = loaded && !hidden;
        if (show && !root.get()) Build();
        if (engine::GameObject* go = root.get()) go->SetActive(show);
    }
};

// Size and position are accepted but not used: the strip has one fixed size and place.
BannerView::BannerView(std::string unitId, AdSize /*size*/, AdPosition /*position*/)
    : shared(std::make_shared<Shared>()) {
    shared->unitId = std::move(unitId);
}

BannerView::~BannerView() {
    // The canvas survives scene loads, so it would stay on screen if the view did not destroy it
    // here.
    if (engine::GameObject* go = shared->root.get()) engine::Destroy(go);
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    // A loaded banner is not refreshed by another call; a failed one has both flags false and can
    // be tried again.
    if (shared->loading || shared->loaded) return;
    shared->loading = true;
    const bool fills = AdHost::Fills(Network::Main);
    std::weak_ptr<Shared> weak = shared;
    AdHost::Later(
        [weak, fills] {
            auto s = weak.lock();
            if (!s) return;
            s->loading = false;
            s->loaded = fills;
            if (!fills) engine::Log::Info("ads", "main network: no banner for " + s->unitId);
            // Shows the strip at once on a fill unless Hide was called meanwhile. The banner has
            // no handlers to fire, so callers check IsLoaded or visible.
            s->Apply();
        },
        AdHost::settings.loadDelaySeconds);
}

void BannerView::Show() {
    shared->hidden = false;
    shared->Apply();
}

void BannerView::Hide() {
    shared->hidden = true;
    shared->Apply();
}

bool BannerView::IsLoaded() const {
    return shared->loaded;
}

// Computed from the flags rather than the scene object, by the same condition Apply uses.
bool BannerView::visible() const {
    return shared->loaded && !shared->hidden;
}

}  // namespace platform::ads
