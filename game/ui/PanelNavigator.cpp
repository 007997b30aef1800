/*
 * Each frame Update turns the key and pad edges into Move, Press or Back on the page now active,
 * then frames the chosen control. Two fields carry the state between frames: shownPage, the page
 * last adopted, and selected, the control chosen on it. Follow brings both up to date, so every
 * action calls it before reading them. shownPage points into `pages`, so that vector must not be
 * resized while a page is up.
 */
#include "game/ui/PanelNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"

using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

// One pad reporting the press is enough, so any connected controller can drive the panels.
bool PadDown(GamepadButton button) {
    for (const engine::Gamepad& pad : Input::gamepads())
        if (pad.GetButtonDown(button)) return true;
    return false;
}

// A control without a RectTransform counts as an empty default rectangle.
engine::Rect RectOf(const engine::Selectable& control) {
    const auto* rect = control.gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->WorldRect() : engine::Rect();
}

}  // namespace

void PanelNavigator::Awake() {
    Instance = this;
}

void PanelNavigator::OnDestroy() {
    // A newer navigator may already have taken over Instance, so only the one it still names
    // clears it.
    if (Instance == this) Instance = nullptr;
}

const PanelNavigator::Page* PanelNavigator::CurrentPage() const {
    // Tests the whole hierarchy, not the page's own flag: a page left active under a hidden screen
    // is passed over.
    for (const Page& page : pages)
        if (page.root && page.root->activeInHierarchy()) return &page;
    return nullptr;
}

std::vector<engine::Selectable*> PanelNavigator::Controls() const {
    std::vector<engine::Selectable*> controls;
    if (!shownPage) return controls;
    for (engine::Selectable* s : shownPage->root->GetComponentsInChildren<engine::Selectable>())
        if (s->IsInteractable()) controls.push_back(s);
    return controls;
}

// Picks up the page now shown; a new page starts on its first control.
void PanelNavigator::Follow() {
    const Page* page = CurrentPage();
    // Pages are compared by address, so the selection survives for as long as the same entry stays
    // current.
    if (page != shownPage) {
        shownPage = page;
        selected = page ? page->first : nullptr;
    }
    // A handler can hide or disable the chosen control; the choice then falls to the first usable
    // one, or to none.
    if (selected && !selected->IsInteractable()) {
        const auto controls = Controls();
        selected = controls.empty() ? nullptr : controls.front();
    }
}

void PanelNavigator::Move(int dx, int dy) {
    Follow();
    if (!shownPage) return;
    const auto controls = Controls();
    // With nothing chosen yet, the key only picks a starting control and its direction is ignored.
    if (!selected) {
        selected = controls.empty() ? nullptr : controls.front();
        PlaceHighlight();
        return;
    }
    // Across: the nearest control that way, one in the same row well before one in another.
    // Up and down: the nearest row that way, and in it the control nearest sideways. Ties go to the
    // control first in reading order (left, then higher), so symmetric pages move predictably.
    const engine::Vector2 from = RectOf(*selected).center();
    struct Candidate {
        engine::Selectable* control;
        float ahead, aside, x, y;
    };
    std::vector<Candidate> ways;
    for (engine::Selectable* c : controls) {
        if (c == selected) continue;
        const engine::Vector2 to = RectOf(*c).center();
        // Signed distance in the pressed direction. Going left from x 100 to x 40 gives (40 - 100)
        // * -1 = 60; a control behind comes out negative.
        const float ahead =
            dx != 0 ? (to.x - from.x) * static_cast<float>(dx) : (to.y - from.y) * static_cast<float>(dy);
        const float aside = dx != 0 ? std::fabs(to.y - from.y) : std::fabs(to.x - from.x);
        if (ahead > 1) ways.push_back({c, ahead, aside, to.x, to.y});
    }
    float nearestRow = std::numeric_limits<float>::max();
    for (const Candidate& c : ways) nearestRow = std::min(nearestRow, c.ahead);
    engine::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max(), bestX = 0, bestY = 0;
    for (const Candidate& c : ways) {
        // With the nearest row 80 units away, controls up to 92 away still count as that row.
        if (dy != 0 && c.ahead > nearestRow + kRowTolerance) continue;
        // Sideways offset weighs four times: a control 100 ahead in the same row scores 100 and
        // beats one 40 ahead but 60 lower, which scores 280.
        const float score = dx != 0 ? c.ahead + 4 * c.aside : c.aside;
        const bool tie = std::fabs(score - bestScore) < 0.5f;
        if (score < bestScore - 0.5f ||
            (tie && (c.x < bestX - 0.5f || (std::fabs(c.x - bestX) < 0.5f && c.y > bestY)))) {
            // A tie can be won by a slightly higher score; keeping the lower one stops a chain of
            // ties from drifting upward.
            bestScore = std::min(score, bestScore);
            best = c.control;
            bestX = c.x;
            bestY = c.y;
        }
    }
    if (best) selected = best;
    PlaceHighlight();
}

void PanelNavigator::Press() {
    Follow();
    if (!selected || !selected->IsInteractable()) return;
    if (auto* button = dynamic_cast<engine::Button*>(selected)) {
        button->onClick.Invoke();
    } else if (auto* drop = dynamic_cast<engine::Dropdown*>(selected); drop && !drop->options.empty()) {
        // Steps past the last option to the first: with three options, value 2 becomes (2 + 1) % 3
        // = 0. The emptiness test above keeps the divisor from being zero.
        drop->SetValue((drop->value() + 1) % static_cast<int>(drop->options.size()));
    }
}

void PanelNavigator::Back() {
    Follow();
    if (shownPage && shownPage->back && shownPage->back->IsInteractable()) shownPage->back->onClick.Invoke();
}

void PanelNavigator::Update() {
    // A page that came up this frame takes no key until the next: the key that opened it (Escape
    // pausing the race, Return on a button that turns the page) must not act on it as well.
    if (CurrentPage() != shownPage) {
        Follow();
        PlaceHighlight();
        return;
    }
    if (Input::GetKeyDown(Key::Left) || PadDown(GamepadButton::DpadLeft)) Move(-1, 0);
    if (Input::GetKeyDown(Key::Right) || PadDown(GamepadButton::DpadRight)) Move(1, 0);
    if (Input::GetKeyDown(Key::Up) || PadDown(GamepadButton::DpadUp)) Move(0, 1);
    if (Input::GetKeyDown(Key::Down) || PadDown(GamepadButton::DpadDown)) Move(0, -1);
    // At most one of press and back runs per frame, since a press may turn the page and back would
    // then act on the new one.
    if (Input::GetKeyDown(Key::Return) || PadDown(GamepadButton::A))
        Press();
    else if (Input::GetKeyDown(Key::Escape) || PadDown(GamepadButton::B))
        Back();
    // Adopts a page that the press or back just opened, so the highlight moves to it within this
    // frame.
    Follow();
    PlaceHighlight();
}

void PanelNavigator::PlaceHighlight() {
    if (!imgHighlight) return;
    engine::GameObject& frame = imgHighlight->gameObject();
    const bool show = shownPage && selected && selected->IsInteractable();
    if (frame.activeSelf() != show) frame.SetActive(show);
    if (!show) return;
    auto* rect = frame.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = RectOf(*selected);
    // Both anchors sit on one corner, so position and size can be given outright. A 200 by 60
    // control gets a 216 by 76 frame.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = r.center();
    rect->sizeDelta = {r.width + 2 * kHighlightMargin, r.height + 2 * kHighlightMargin};
}
