/*
 * Start decides whether this race shows the hint and records it as seen at once. Update then
 * matches the hint to the race HUD until HideLater clears `showing`, the flag they share.
 */
#include "game/ui/FirstRaceHint.h"

#include "engine/core/Time.h"
#include "game/progress/PrefsStore.h"
#include "game/progress/SetManager.h"
#include "game/ui/GameView.h"

std::string FirstRaceHint::ControlsText(int controlType) {
    switch (controlType) {
        case 0:
            return "Tilt to steer, hold GAS to speed up";
        case 2:
            return "Turn the wheel to steer, hold GAS to speed up";
        // Buttons (1) and any unknown type land here.
        default:
            return "Steer with < > or the arrow keys, hold GAS";
    }
}

void FirstRaceHint::Start() {
    if (!hint) return;
    if (PrefsStore::GetBool(STR_RACEHINT)) {
        hint->SetActive(false);
        return;
    }
    const int layout = SetManager::Instance ? SetManager::Instance->ControlType() : 0;
    if (txtControls) txtControls->text = ControlsText(layout);
    hint->SetActive(true);
    showing = true;
    // Stored before the hint's time is up, so a race abandoned early still uses it up.
    PrefsStore::SetBool(STR_RACEHINT, true);
    PrefsStore::Flush();
    StartCoroutine(HideLater(), "HideLater");
}

engine::Routine FirstRaceHint::HideLater() {
    co_await engine::WaitSeconds(kShowSeconds);
    // Left set, this would let Update switch the hint back on while the controls are up.
    showing = false;
    if (hint) hint->SetActive(false);
}

void FirstRaceHint::Update() {
    if (!hint || !showing) return;
    // The results of a run whose time ran out leave the controls up but stop the clock.
    const bool shown = GameView::Instance && GameView::Instance->IsShown() && engine::Time::timeScale() > 0;
    if (hint->activeSelf() != shown) hint->SetActive(shown);
}
