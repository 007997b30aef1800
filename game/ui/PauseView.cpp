/*
 * Runs the pause screen: it stops game time, shows a snapshot of the run, and passes settings
 * changes on to the race behind it. ShowPanel reads the figures from GameMgr and the choices from
 * SetManager; the handlers write a choice to SetManager first and then apply or display what is
 * stored there. ResumeGame undoes the pause, while restart and quit turn the sound sources back on
 * and load a scene. The car, input, sound and HUD objects are looked up at each use and skipped
 * when absent.
 */
#include "game/ui/PauseView.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/progress/SetManager.h"
#include "game/services/GameManager.h"
#include "game/ui/GameView.h"
#include "game/ui/OverView.h"
#include "game/ui/SceneAudio.h"
#include "game/ui/ScreenButtons.h"
#include "game/ui/TextFormat.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/SoundManager.h"

namespace {

void Click() {
    if (auto* sound = SoundManager::Instance) sound->PlayAudio("click");
}

// Applies a control layout to the running race: the car's wheel flag, then the input's layout group.
void ApplyController(bool wheel, int layout) {
    // Car and input are tested separately, so one being absent does not keep the other from being
    // set.
    if (LineCarControl* car = GameMgr::Get().lineCarControl.get()) car->wheelControl = wheel;
    if (auto* input = InputSystem::Instance) input->SwitchController(layout);
}

}  // namespace

void PauseView::Awake() {
    PanelBase<PauseView>::Awake();
    // btnRank, btnLevel, imgSound and imgMirrors are optional; a scene may leave them out.
    constexpr const char* fix = "set it where the pause screen is built";
    // These checks come before the bindings below because RegisterBtn uses its button without
    // testing it.
    CD_WIRED(UIRoot, "PauseView", fix);
    CD_WIRED(imgPause, "PauseView", fix);
    CD_WIRED(imgSet, "PauseView", fix);
    CD_WIRED(btnResume, "PauseView", fix);
    CD_WIRED(btnRestart, "PauseView", fix);
    CD_WIRED(btnQuit, "PauseView", fix);
    CD_WIRED(btnShowSet, "PauseView", fix);
    CD_WIRED(btnGame1, "PauseView", fix);
    CD_WIRED(btnGame2, "PauseView", fix);
    CD_WIRED(txtScore, "PauseView", fix);
    CD_WIRED(txtDistance, "PauseView", fix);
    CD_WIRED(txtMiss, "PauseView", fix);
    CD_WIRED(txtHightSpeed, "PauseView", fix);
    CD_WIRED(btnSound, "PauseView", fix);
    CD_WIRED(btnMirrors, "PauseView", fix);
    CD_WIRED(btnCloseSet, "PauseView", fix);
    CD_WIRED(dropControl, "PauseView", fix);
    CD_WIRED(dropCamera, "PauseView", fix);
    CD_WIRED(txtSound, "PauseView", fix);
    CD_WIRED(txtMirrors, "PauseView", fix);

    // A fresh event drops listeners added earlier, leaving this screen's handler as the one that
    // answers a change.
    dropCamera->onValueChanged = engine::UIEvent<int>();
    dropCamera->onValueChanged.AddListener([this](int i) { DropCameraChange(i); });
    dropControl->onValueChanged = engine::UIEvent<int>();
    dropControl->onValueChanged.AddListener([this](int i) { DropControlChange(i); });
    RegisterBtn(btnResume, RegisterNull([this] { ResumeGame(); }));
    RegisterBtn(btnQuit, RegisterNull([this] { OnBtnQuitClick(); }));
    RegisterBtn(btnShowSet, RegisterNull([this] { OnBtnShowSetClick(); }));
    // The bound number arrives as the handler's id, so one handler serves both buttons.
    RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
    RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    RegisterBtn(btnRestart, RegisterNull([this] { OnBtnRestartClick(); }));
    RegisterBtn(btnMirrors, RegisterNull([this] { OnBtnMirrorsClick(); }));
    RegisterBtn(btnSound, RegisterNull([this] { OnBtnSoundClick(); }));
    RegisterBtn(btnCloseSet, RegisterNull([this] { OnBtnCloseSetClick(); }));
    // The score is read at click time, not now, and through a static function, so no results
    // screen has to exist.
    if (btnRank)
        RegisterBtn(btnRank,
                    RegisterNull([] { GameManager::ShowLeaderboardsRequested(OverView::Score(), 1); }));
    if (btnLevel)
        RegisterBtn(btnLevel,
                    RegisterNull([] { GameManager::ShowAchievementsRequested(OverView::Score()); }));
}

// The figures are copied into the labels once per opening. The stored control layout is applied
// again here, unlike the camera choice.
void PauseView::ShowPanel() {
    Show();
    engine::Time::SetTimeScale(0);
    SetDefController();
    SetMirrorsAndSound();
    GameMgr& gm = GameMgr::Get();
    UpdatePauseInfo(gm.score, gm.distance, gm.miss, gm.highSpeedAll);
    // Only the shown choice follows the settings here; re-applying it would move the race camera
    // away from a view the player picked with the HUD's camera button since.
    dropCamera->SetValueWithoutNotify(SetManager::Get().CameraType());
    // Set silently as well: SetDefController has already applied this value, and a notification
    // would store and apply it once more.
    dropControl->SetValueWithoutNotify(SetManager::Get().ControlType());
}

// Restores the sound and starts looping sources again, but leaves the time scale alone; ResumeGame
// sets that.
void PauseView::HidePanel() {
    Hide();
    SceneAudio::SetEnabled(true, true);
}

// Distance and high speed get one decimal and a unit, so 2.3 shows as "2.3KM"; score and misses
// stay whole numbers.
void PauseView::UpdatePauseInfo(int score, float dis, int miss, float high) {
    txtScore->text = std::to_string(score);
    txtDistance->text = TextFormat::FormatFixedOne(dis) + "KM";
    txtMiss->text = std::to_string(miss);
    txtHightSpeed->text = TextFormat::FormatFixedOne(high) + "SEC";
}

// Time starts last, once this screen is hidden and the HUD, if there is one, is back.
void PauseView::ResumeGame() {
    HidePanel();
    if (auto* view = GameView::Instance) view->ShowPanel();
    engine::Time::SetTimeScale(1);
}

void PauseView::OnBtnRestartClick() {
    Click();
    // Looping sources are not replayed here as they are on resume, because the scene is about to
    // be loaded afresh.
    SceneAudio::SetEnabled(true);
    LoadScene(false);
}

void PauseView::OnBtnQuitClick() {
    SceneAudio::SetEnabled(true);
    LoadScene(true);
}

void PauseView::LoadScene(bool b) {
    if (b) {
        // The load is handed to ExitMenu as a callback, and the garage's name is read when that
        // callback runs.
        GameManager::ExitMenu([] { engine::SceneManager::LoadScene(GameMgr::Get().garageName); });
    } else {
        // Loading the active scene by its own name starts the same race over.
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    }
}

void PauseView::OnBtnShowSetClick() {
    Click();
    imgSet->gameObject().SetActive(true);
    imgPause->gameObject().SetActive(false);
}

void PauseView::OnBtnCloseSetClick() {
    Click();
    imgSet->gameObject().SetActive(false);
    imgPause->gameObject().SetActive(true);
}

void PauseView::OnBtnGameClick(int id) {
    ScreenButtons::OpenSiblingGame(id);
}

void PauseView::OnBtnSoundClick() {
    SetManager& sets = SetManager::Get();
    // SoundMute reads without an argument and stores with one; the label then shows the value read
    // back.
    sets.SoundMute(!sets.SoundMute());
    ShowSound(sets.SoundMute());
}

void PauseView::OnBtnMirrorsClick() {
    Click();
    SetManager& sets = SetManager::Get();
    // Starting from true, this stores false, the next line passes that false to SetUseMirrors, and
    // the label turns to "Off".
    sets.UseMirrors(!sets.UseMirrors());
    sets.SetUseMirrors(sets.UseMirrors());
    ShowMirrors(sets.UseMirrors());
}

void PauseView::SetMirrorsAndSound() {
    ShowSound(SetManager::Get().SoundMute());
    ShowMirrors(SetManager::Get().UseMirrors());
}

// The sense is inverted against ShowMirrors: true means silence, so it shows "Off" and hides the
// indicator.
void PauseView::ShowSound(bool muted) {
    txtSound->text = muted ? "Off" : "On";
    if (!imgSound) return;
    imgSound->sprite = muted ? off : on;
    imgSound->gameObject().SetActive(!muted);
}

void PauseView::ShowMirrors(bool used) {
    txtMirrors->text = used ? "On" : "Off";
    if (!imgMirrors) return;
    imgMirrors->sprite = used ? on : off;
    imgMirrors->gameObject().SetActive(used);
}

void PauseView::DropControlChange(int i) {
    // Must be stored first, since SetDefController takes the type from the settings and not from
    // an argument.
    SetManager::Get().ControlType(i);
    SetDefController();
}

void PauseView::SetDefController() {
    switch (SetManager::Get().ControlType()) {
        case 0:
            SetTiltController();
            break;
        case 1:
            SetButtonController();
            break;
        case 2:
            SetWheelController();
            break;
        // An unknown type leaves the car and the input in the layout they already have.
        default:
            break;
    }
}

// Tilt and buttons both clear the wheel flag; otherwise a switch away from the steering wheel
// would leave the car in wheel control.
void PauseView::SetTiltController() {
    ApplyController(false, 0);
}
void PauseView::SetButtonController() {
    ApplyController(false, 1);
}
void PauseView::SetWheelController() {
    ApplyController(true, 2);
}

void PauseView::DropCameraChange(int i) {
    SetManager::Get().CameraType(i);
    // Only 0 to 3 are camera mounts; any other index leaves the race camera where it is.
    if (i < 0 || i > 3) return;
    GameMgr::Get().SetCameraParent(i);
    // Kept in step with the mount just set, so code that reads the current index finds the right
    // one.
    GameMgr::Get().currentCameraParentIndex = i;
}
