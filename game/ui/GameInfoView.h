#pragma once
// The race's information screen: current speed as digits and as a needle, gear, score with its
// pop-up, the time left and the high-speed streak. It keeps no game state: the race controller
// pushes its figures in every physics step, and the time pickups tint the time background.
// Every widget but txtDis and imgSpeed must be wired; Awake stops the program when one is not.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class GameInfoView : public PanelBase<GameInfoView> {
public:
    // Needle angles: degrees of local z rotation at standstill and at the gauge's end.
    static constexpr float kNeedleRestDegrees = 165;
    static constexpr float kNeedleFullDegrees = 10;
    static constexpr float kNeedleFullSpeed = 150;  // km/h at which the needle reaches its end

    // Widgets, wired in the race scene. Written by this screen:
    engine::Text* txtCurrentSpeed = nullptr;  // km/h, at least two digits
    engine::Image* imgIndic = nullptr;        // the speed needle
    engine::Text* txtHighSpeed = nullptr;     // seconds of the current high-speed streak
    engine::Image* imgHighSpeed = nullptr;    // visible while a streak runs
    engine::Text* txtScore = nullptr;
    engine::Text* txtPassScore = nullptr;  // score pop-up; re-shown on every score change
    // Written by the race controller:
    engine::Text* txtCurrentGear = nullptr;  // gear 1..5
    engine::Text* txtTime = nullptr;         // whole seconds left
    engine::Image* imgTime = nullptr;        // visible only in the Timer mode
    // Written by the time pickups: green inside an add-time zone, white otherwise.
    engine::Image* imgTimeBg = nullptr;
    // Nobody writes these; they keep what the scene gives them.
    engine::Text* txtDis = nullptr;
    engine::Image* imgSpeed = nullptr;

    void Awake() override;

    // Figures.
    void UpdateCurrentSpeed(float speed);
    void UpdateScore(int score);
    void UpdateHighSpeed(float f);
    void ShowOrHideHighSpeed(bool b);
    // Needle rotation for a speed in km/h: 165 at 0, 10 at 150 and above.
    static float NeedleAngle(float speed);

    // Visibility: the results screen hides it after a crash; a continued run shows it again.
    void ShowPanel();
    void HidePanel();
};
