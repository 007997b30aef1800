/*
 * Simulates full-screen adverts, one at a time. Show records the advert, builds its window and
 * pauses the game; Pump, run from AdPump's Update, counts a video down and delivers queued work;
 * Close tears the window down, resumes the game and queues the result callback. The calls share
 * one State, whose up flag says whether its screen record is in use. Without Pump neither the
 * countdown nor the callbacks move. Fills is separate: it rolls whether a network has an advert to
 * offer.
 */
#include "platform/ads/AdHost.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform::ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

struct Queued {
    int frame;   // queued in this frame: delivered in a later one
    double due;  // unscaled time
    std::function<void()> work;
};

// The advert on screen.
struct OnScreen {
    AdShow show;
    float secondsLeft = 0;
    // Weak references, so window objects destroyed elsewhere read as null in Refresh and Close
    // instead of dangling.
    engine::Weak<GameObject> root;
    engine::Weak<engine::Text> countdown;
    engine::Weak<engine::Text> closeLabel;
};

struct State {
    std::deque<Queued> queue;
    // One generator per network, so asking one network does not shift the rolls of another.
    engine::Rng dice[3];
    bool seeded = false;
    bool up = false;
    OnScreen screen;
    int creative = 0;  // the next creative to show
};

State state;
engine::StaticReset resetAdHost([] {
    state.queue.clear();
    // Enough to reset the dice, because Fills reseeds them before its next roll.
    state.seeded = false;
    state.up = false;
    state.screen = {};
    state.creative = 0;
    AdHost::settings = {};
});

GameObject* Placed(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

engine::Text* Label(GameObject& parent, const char* name, Vector2 position, Vector2 size,
                    const std::string& text, int fontSize, bool bold, Color color) {
    auto* label = Placed(parent, name, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

std::string CountdownText(const AdShow& show, float secondsLeft) {
    if (!show.video) return "";
    // Rounded up, so 4.2 s left reads 5 and the text does not reach 0 while the clock still runs.
    if (secondsLeft <= 0) return "Video complete";
    return "Video ends in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s";
}

std::string CloseCaption(const AdShow& show, float secondsLeft) {
    // The caption follows the same limit Close uses for its result: SKIP while time is left, CLOSE
    // once it has run out or for a still advert.
    return show.video && secondsLeft > 0 ? "SKIP" : "CLOSE";
}

// The full-screen advert: an opaque backdrop that takes every press, the maker's game, its name and
// the close button, on a canvas of its own above everything, kept across scene loads.
void BuildWindow(OnScreen& screen) {
    GameObject* canvas = GameObject::Create("AdWindowCanvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = AdHost::kSortOrder;
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    // The window must outlive a scene change, because up stays true until Close runs.
    engine::DontDestroyOnLoad(canvas);
    screen.root = canvas;

    GameObject* back = GameObject::Create(AdHost::kWindowName, &canvas->transform());
    back->AddComponent<engine::RectTransform>()->Stretch();
    back->AddComponent<engine::Image>()->color = Color(0.05f, 0.06f, 0.09f, 1);

    const std::vector<Creative>& creatives = AdHost::settings.creatives;
    // Used as it stands when no creatives are set; its empty picture leads to the plain blue fill
    // below.
    Creative shown{"", "Korvane Games"};
    if (!creatives.empty()) {
        // Successive adverts rotate: three creatives give 0, 1, 2, 0. The modulo on reading also
        // keeps an index left from a longer list in range, so 4 with three creatives shows 1.
        shown = creatives[static_cast<size_t>(state.creative) % creatives.size()];
        state.creative = (state.creative + 1) % static_cast<int>(creatives.size());
    }

    // The caption band: which network this is, as the phone's adverts mark themselves.
    Placed(*back, "AdBand", {0, 326}, {1280, 68})->AddComponent<engine::Image>()->color =
        Color(0.11f, 0.13f, 0.18f, 1);
    auto* tag = Label(*back, "txtAdNetwork", {-480, 326}, {280, 40}, screen.show.network, 24, true,
                      Color(1.0f, 0.80f, 0.30f, 1));
    tag->alignment = engine::TextAnchor::MiddleLeft;

    // The picture on a lighter frame, so its dark edges still read against the backdrop.
    Placed(*back, "AdFrame", {0, 56}, {948, 386})->AddComponent<engine::Image>()->color =
        Color(0.90f, 0.92f, 0.96f, 1);
    auto* picture = Placed(*back, "imgAdPicture", {0, 56}, {934, 372})->AddComponent<engine::Image>();
    picture->sprite = shown.picture;
    // White leaves the sprite untinted.
    picture->color = shown.picture.empty() ? Color(0.16f, 0.44f, 0.86f, 1) : Color::white();
    picture->raycastTarget = false;

    Label(*back, AdHost::kTitleText, {0, -178}, {1000, 60}, shown.title, 46, true, Color::white());
    Label(*back, "txtAdLine", {0, -226}, {1000, 36}, "Free on the store. From the makers of Car Drive.", 24,
          false, Color(0.75f, 0.78f, 0.85f, 1));
    screen.countdown =
        Label(*back, AdHost::kCountdownText, {0, -290}, {600, 40},
              CountdownText(screen.show, screen.secondsLeft), 28, true, Color(1.0f, 0.80f, 0.30f, 1));

    const Vector2 size{170, 52};
    GameObject* close = Placed(*back, AdHost::kCloseButton, {527, 326}, size);
    auto* face = close->AddComponent<engine::Image>();
    face->color = Color(0.86f, 0.22f, 0.20f, 1);
    auto* button = close->AddComponent<engine::Button>();
    button->targetGraphic = face;
    // Captures nothing and goes through Close, so a press acts on the shared state and not on this
    // window's record.
    button->onClick.AddListener([] { AdHost::Close(); });
    screen.closeLabel = Label(*close, "Label", {0, 0}, size, CloseCaption(screen.show, screen.secondsLeft),
                              26, true, Color::white());
}

void Refresh(OnScreen& screen) {
    if (engine::Text* text = screen.countdown.get())
        text->text = CountdownText(screen.show, screen.secondsLeft);
    if (engine::Text* text = screen.closeLabel.get())
        text->text = CloseCaption(screen.show, screen.secondsLeft);
}

}  // namespace

AdSettings AdHost::settings;

// Stamps the work with the current frame and a due time, a negative delay counting as 0. Even with
// no delay, work queued in frame 100 runs in frame 101 at the earliest, so a caller is not called
// back from inside its own call.
void AdHost::Later(std::function<void()> work, float delaySeconds) {
    const auto& time = engine::Engine::Get().time;
    state.queue.push_back(
        {time.frameCount, time.unscaledTime + std::max(0.0f, delaySeconds), std::move(work)});
}

void AdHost::Pump() {
    const auto& time = engine::Engine::Get().time;
    // The video's clock runs in real time: the game is paused under it.
    if (state.up && state.screen.show.video && state.screen.secondsLeft > 0) {
        // Clamped at 0, the value at which the captions change and closing counts as watched.
        state.screen.secondsLeft = std::max(0.0f, state.screen.secondsLeft - time.unscaledDeltaTime);
        Refresh(state.screen);
    }
    // Only what is due now; work queued while delivering waits for its own later frame.
    std::deque<Queued> due;
    // Due items are moved out before one of them runs, because work may call Later and change the
    // queue, which would invalidate this iterator. Those that fall due together run in the order
    // they were queued, not by due time.
    for (auto it = state.queue.begin(); it != state.queue.end();) {
        // The small tolerance keeps rounding in the time sum from delaying work by a frame.
        if (it->frame < time.frameCount && it->due <= time.unscaledTime + 1e-9) {
            due.push_back(std::move(*it));
            it = state.queue.erase(it);
        } else {
            ++it;
        }
    }
    for (Queued& q : due) q.work();
}

bool AdHost::Fills(Network network) {
    // Seeding waits for the first request, so a seed put into settings before then takes effect,
    // and a later change does not until the state is reset.
    if (!state.seeded) {
        for (std::uint32_t i = 0; i < 3; ++i)
            state.dice[i].Seed(settings.seed * 2654435761u + i * 40503u + 1);
        state.seeded = true;
    }
    // A negative rate for a network means it has none of its own and uses the general fillRate; 0
    // is a real rate and gives no fills.
    const float own = settings.networkFill[static_cast<int>(network)];
    const float fill = std::clamp(own < 0 ? settings.fillRate : own, 0.0f, 1.0f);
    // Drawn even when the rate is 1, so the sequence advances by one roll per request whatever the
    // rate.
    const float roll = state.dice[static_cast<int>(network)].Range(0.0f, 1.0f);
    // At a rate of 0.7 a roll of 0.69 fills and 0.70 does not.
    return fill >= 1.0f || roll < fill;
}

bool AdHost::Show(AdShow show) {
    if (state.up) {
        engine::Log::Warning("ads", "an advert is already on screen: \"" + show.network + "\" is not shown");
        // The refused advert's onClosed is not called; the false result is the caller's signal.
        return false;
    }
    state.up = true;
    state.screen = {};
    state.screen.show = std::move(show);
    // A still advert starts at 0, so closing it at once counts as watched.
    state.screen.secondsLeft = state.screen.show.video ? std::max(0.0f, settings.videoSeconds) : 0;
    BuildWindow(state.screen);
    engine::Time::SetHostPaused(true);
    return true;
}

bool AdHost::showing() {
    return state.up;
}

void AdHost::Close() {
    // A second press, or a call with nothing on screen, changes nothing.
    if (!state.up) return;
    // The record is moved out and up cleared first, so the state is ready for another Show by the
    // time the callback runs.
    OnScreen closed = std::move(state.screen);
    state.screen = {};
    state.up = false;
    if (GameObject* root = closed.root.get()) engine::Destroy(root);
    engine::Time::SetHostPaused(false);
    // A 15 s video closed with 3 s left is ClosedEarly; at 0 it is Watched.
    const AdEnd end = closed.secondsLeft > 0 ? AdEnd::ClosedEarly : AdEnd::Watched;
    // Delivered by a later Pump, after the window has been handed to Destroy and the host pause
    // lifted, so the callback may show the next advert.
    if (closed.show.onClosed) Later([onClosed = std::move(closed.show.onClosed), end] { onClosed(end); });
}

float AdHost::secondsLeft() {
    return state.up ? state.screen.secondsLeft : 0;
}

void AdPump::Update() {
    AdHost::Pump();
}

}  // namespace platform::ads
