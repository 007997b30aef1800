#pragma once
// The race's driving controls: steering arrows, the pedals of the three control layouts, the boost
// button with its fuel gauge, and the horn, camera and pause buttons.
//
// Hold buttons act through their object's name (BtnAlways), not through their field: the scene
// decides the names, and the arrow layout's brake is called "btnBrakeA1" or "btnBrakeA2". The
// screen never shows or hides the layout groups (the driver input does) and keeps no state: a held
// control lives in the driver input until its release arrives, and pausing does not clear it.
// Every widget must be wired; Awake stops the program when one is not.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/PanelBase.h"

class GameView : public PanelBase<GameView> {
public:
    // Hold buttons, wired in the race scene.
    engine::Button* btnSteerLeft = nullptr;
    engine::Button* btnSteerRight = nullptr;
    engine::Button* btnFull = nullptr;    // boost while held
    engine::Button* btnBrakeW = nullptr;  // wheel layout
    engine::Button* btnThrottleW = nullptr;
    engine::Button* btnBrakeG = nullptr;  // tilt layout
    engine::Button* btnThrottleG = nullptr;
    engine::Button* btnThrottleA = nullptr;  // arrow-button layout
    engine::Button* btnBrakeA = nullptr;
    // Click buttons.
    engine::Button* btnHorn = nullptr;
    engine::Button* btnCamera = nullptr;
    engine::Button* btnPause = nullptr;
    engine::Image* imgFull = nullptr;  // boost fuel gauge, fill = fuel x 0.1

    void Awake() override;

    // Hold-button relay: press (b true) and release (b false) of the widget `go`.
    void OnDownAlways(engine::GameObject* go);
    void OnUpAlways(engine::GameObject* go);
    void BtnAlways(engine::GameObject* go, bool b);
    void UseFull(bool flag);

    // Click handlers.
    void OnBtnHornClick();
    void OnBtnCameraClick();
    void OnBtnPauseClick();

    // Visibility and the gauge.
    void ShowPanel();  // also sets the time scale to 1 (resume, continue)
    void HidePanel();
    void UpdateImgFull(float f);
};
