#include "game/ui/SetView.h"

#include "engine/core/Assert.h"
#include "game/progress/SetManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/ScreenButtons.h"
#include "game/vehicle/SoundManager.h"

void SetView::Awake() {
    PanelBase<SetView>::Awake();
    // imgSound and imgMirrors are optional; a scene may leave them out.
    constexpr const char* fix = "set it where the garage settings window is built";
    CD_WIRED(UIRoot, "SetView", fix);
    CD_WIRED(imgSet, "SetView", fix);
    CD_WIRED(btnSound, "SetView", fix);
    CD_WIRED(btnMirrors, "SetView", fix);
    CD_WIRED(btnClose, "SetView", fix);
    CD_WIRED(txtSound, "SetView", fix);
    CD_WIRED(txtMirrors, "SetView", fix);
    CD_WIRED(dropControl, "SetView", fix);
    CD_WIRED(dropCamera, "SetView", fix);

    dropCamera->onValueChanged = engine::UIEvent<int>();
    dropCamera->onValueChanged.AddListener([this](int i) { DropCameraChange(i); });
    dropControl->onValueChanged = engine::UIEvent<int>();
    dropControl->onValueChanged.AddListener([this](int i) { DropControlChange(i); });
    RegisterBtn(btnSound, RegisterNull([this] { OnBtnSoundClick(); }));
    RegisterBtn(btnMirrors, RegisterNull([this] { OnBtnMirrorsClick(); }));
    RegisterBtn(btnClose, RegisterNull([this] { HidePanel(); }));
}

void SetView::ShowSeting() {
    ShowSetWindow();
    const SetManager& sets = SetManager::Get();
    UpdateSound(sets.SoundMute());
    UpdateMirrors(sets.UseMirrors());
    // Showing the stored choice is not a change: nothing is stored again.
    dropCamera->SetValueWithoutNotify(sets.CameraType());
    dropControl->SetValueWithoutNotify(sets.ControlType());
}

void SetView::ShowSetWindow() {
    Show();
    imgSet->gameObject().SetActive(true);
}

// The music follows the sound manager's own copy of the setting (taken when the garage loaded);
// PlayBGM starts or stops it by that copy.
void SetView::OnBtnSoundClick() {
    ScreenButtons::Click();
    SetManager& sets = SetManager::Get();
    sets.SoundMute(!sets.SoundMute());
    UpdateSound(sets.SoundMute());
    if (auto* sound = SoundManager::Instance) sound->PlayBGM();
}

void SetView::UpdateSound(bool b) {
    txtSound->text = b ? "OFF" : "ON";
    if (imgSound) imgSound->sprite = b ? offSp : onSp;
}

// The garage shows no mirrors: the choice is only stored for the next race.
void SetView::OnBtnMirrorsClick() {
    ScreenButtons::Click();
    SetManager& sets = SetManager::Get();
    sets.UseMirrors(!sets.UseMirrors());
    UpdateMirrors(sets.UseMirrors());
}

void SetView::UpdateMirrors(bool b) {
    txtMirrors->text = b ? "ON" : "OFF";
    if (imgMirrors) imgMirrors->sprite = b ? onSp : offSp;
}

void SetView::DropControlChange(int i) {
    SetManager::Get().ControlType(i);
}

void SetView::DropCameraChange(int i) {
    SetManager::Get().CameraType(i);
}

void SetView::HidePanel() {
    ScreenButtons::Click();
    Hide();
    if (auto* garage = CarsView::Instance) garage->ShowPanel();
}
