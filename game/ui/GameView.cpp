/*
 * Turns presses on the race screen's widgets into calls on the driver input and the game manager.
 * Awake gives the hold buttons a press and release relay that ends in BtnAlways, while horn, pause
 * and camera are registered as plain clicks. Steering, brake and throttle end up in InputSystem,
 * and boost goes to GameMgr. Pausing hides this panel first and leaves it to the GamePause
 * callback to bring up the pause screen.
 */
#include "game/ui/GameView.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/services/GameManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/PauseView.h"
#include "game/ui/SceneAudio.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/SoundManager.h"

void GameView::Awake() {
    PanelBase<GameView>::Awake();
    constexpr const char* fix = "set it where the race controls are built";
    CD_WIRED(UIRoot, "GameView", fix);
    CD_WIRED(btnSteerLeft, "GameView", fix);
    CD_WIRED(btnSteerRight, "GameView", fix);
    CD_WIRED(btnFull, "GameView", fix);
    CD_WIRED(btnBrakeW, "GameView", fix);
    CD_WIRED(btnThrottleW, "GameView", fix);
    CD_WIRED(btnBrakeG, "GameView", fix);
    CD_WIRED(btnThrottleG, "GameView", fix);
    CD_WIRED(btnThrottleA, "GameView", fix);
    CD_WIRED(btnBrakeA, "GameView", fix);
    CD_WIRED(btnHorn, "GameView", fix);
    CD_WIRED(btnCamera, "GameView", fix);
    CD_WIRED(btnPause, "GameView", fix);
    CD_WIRED(imgFull, "GameView", fix);

    for (engine::Button* hold : {btnSteerLeft, btnSteerRight, btnFull, btnBrakeW, btnThrottleW, btnBrakeG,
                                 btnThrottleG, btnThrottleA, btnBrakeA}) {
        EventTriggerListener* relay = EventTriggerListener::Get(&hold->gameObject());
        relay->onDown = [this](engine::GameObject* go) { OnDownAlways(go); };
        relay->onUp = [this](engine::GameObject* go) { OnUpAlways(go); };
    }
    RegisterBtn(btnHorn, RegisterNull([this] { OnBtnHornClick(); }));
    RegisterBtn(btnPause, RegisterNull([this] { OnBtnPauseClick(); }));
    RegisterBtn(btnCamera, RegisterNull([this] { OnBtnCameraClick(); }));
}

void GameView::OnDownAlways(engine::GameObject* go) {
    BtnAlways(go, true);
}

void GameView::OnUpAlways(engine::GameObject* go) {
    BtnAlways(go, false);
}

void GameView::BtnAlways(engine::GameObject* go, bool b) {
    if (!go) return;
    const std::string& name = go->name;
    InputSystem* input = InputSystem::Instance;
    // Boost is tested before the null check on input because it goes through GameMgr, so it works
    // even when there is no InputSystem.
    if (name == "btnFull") {
        UseFull(b);
        return;
    }
    if (!input) return;
    // Left and right are separate flags. With both arrows held, releasing the left one clears only
    // `left`, and `right` stays true until its own release. A name that matches no branch is
    // ignored.
    if (name == "btnSteerLeft") {
        input->left = b;
    } else if (name == "btnSteerRight") {
        input->right = b;
    } else if (name == "btnBrakeW" || name == "btnBrakeG" || name == "btnBrakeA1" || name == "btnBrakeA2") {
        input->Brake(b);
    } else if (name == "btnThrottleG" || name == "btnThrottleW" || name == "btnThrottleA") {
        input->Accel(b);
    }
}

void GameView::UseFull(bool flag) {
    GameMgr& gm = GameMgr::Get();
    // The flag is stored before CarFull runs, so code reached from that call already sees the new
    // value.
    gm.useFull = flag;
    gm.CarFull(flag);
}

void GameView::OnBtnHornClick() {
    GameMgr::Get().CarHorn();
}

void GameView::OnBtnCameraClick() {
    if (auto* sound = SoundManager::Instance) sound->PlayAudio("click");
    GameMgr::Get().SetCameraParent();
}

void GameView::OnBtnPauseClick() {
    HidePanel();
    SceneAudio::SetEnabled(false);
    // Looked up when the advert step is over, not now: the pause screen is whatever is live then.
    GameManager::GamePause([] {
        if (auto* pause = PauseView::Instance) pause->ShowPanel();
    });
}

void GameView::ShowPanel() {
    Show();
    // Undoes the freeze of the results screen, which sets the scale to 0.
    engine::Time::SetTimeScale(1);
}

void GameView::HidePanel() {
    Hide();
}

void GameView::UpdateImgFull(float f) {
    // A fuel value of 10 fills the gauge completely and 5 fills half of it.
    imgFull->SetFillAmount(f * 0.1f);
}
