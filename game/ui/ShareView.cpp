/*
 * Drives a single panel whose face depends on which method ran last: the active state of the yes
 * and no buttons and the title are the only record of it. Awake checks the wiring before it
 * registers the handlers that use those widgets, and the sibling-game buttons go on to
 * ScreenButtons.
 */
#include "game/ui/ShareView.h"

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/ui/ScreenButtons.h"

void ShareView::Awake() {
    PanelBase<ShareView>::Awake();
    constexpr const char* fix = "set it where the quit and more-games panel is built";
    CD_WIRED(UIRoot, "ShareView", fix);
    CD_WIRED(btnGame1, "ShareView", fix);
    CD_WIRED(btnGame2, "ShareView", fix);
    CD_WIRED(btnClose, "ShareView", fix);
    CD_WIRED(btnYes, "ShareView", fix);
    CD_WIRED(btnNo, "ShareView", fix);
    CD_WIRED(txtTitle, "ShareView", fix);

    // The bound number is the id OpenSiblingGame tests for, so it counts from 1.
    RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
    RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    RegisterBtn(btnNo, RegisterNull([this] { HidePanel(); }));
    RegisterBtn(btnClose, RegisterNull([this] { HidePanel(); }));
    RegisterBtn(btnYes, RegisterNull([this] { OnBtnYesClick(); }));
}

void ShareView::ShowPanel() {
    Show();
    ShowYesNo();
}

void ShareView::ShowYesNo() {
    btnYes->gameObject().SetActive(true);
    btnNo->gameObject().SetActive(true);
    txtTitle->text = "QUIT";
}

void ShareView::HideYesNo() {
    btnYes->gameObject().SetActive(false);
    btnNo->gameObject().SetActive(false);
    txtTitle->text = "MORE";
}

// ShowPanel turns yes and no on, so HideYesNo has to come second; swapped, the panel would end as
// the quit confirmation.
void ShareView::ShowPanelAndMore() {
    ShowPanel();
    HideYesNo();
}

// Closing plays no click sound.
void ShareView::HidePanel() {
    Hide();
}

void ShareView::OnBtnGameClick(int id) {
    ScreenButtons::OpenSiblingGame(id);
}

// Every write of the saved data is already on disk, so the process can end after this frame.
void ShareView::OnBtnYesClick() {
    engine::Log::Info("ui", "the player confirmed quitting");
    engine::Application::Quit();
}
