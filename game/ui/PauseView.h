#pragma once
// The race's pause screen: freezes the game, shows the run so far and offers resume, restart, quit,
// the leaderboard, the achievements, the sibling games and a settings page whose changes take
// effect in the running race at once. Every change is stored by the settings record; this screen
// writes no saved data itself.
//
// The screen has two pages (imgPause, imgSet) and opens on whichever was showing when it was last
// closed. Restart and quit leave with the time scale still 0: the loaded scene thaws it.
// Every widget not marked optional must be wired; Awake stops the program when one is not.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class PauseView : public PanelBase<PauseView> {
public:
    // Pages.
    engine::Image* imgPause = nullptr;
    engine::Image* imgSet = nullptr;
    // Pause page.
    engine::Button* btnResume = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Button* btnQuit = nullptr;
    engine::Button* btnShowSet = nullptr;
    engine::Button* btnGame1 = nullptr;
    engine::Button* btnGame2 = nullptr;
    engine::Button* btnRank = nullptr;   // optional: registered only when wired
    engine::Button* btnLevel = nullptr;  // optional
    engine::Text* txtScore = nullptr;
    engine::Text* txtDistance = nullptr;  // "2.3KM"
    engine::Text* txtMiss = nullptr;
    engine::Text* txtHightSpeed = nullptr;  // "7.0SEC"
    // Settings page.
    engine::Button* btnSound = nullptr;
    engine::Button* btnMirrors = nullptr;
    engine::Button* btnCloseSet = nullptr;
    engine::Dropdown* dropControl = nullptr;  // control type 0 tilt, 1 buttons, 2 steering wheel
    engine::Dropdown* dropCamera = nullptr;   // camera mount 0..3
    engine::Text* txtSound = nullptr;         // "On" / "Off"
    engine::Text* txtMirrors = nullptr;       // "On" / "Off"
    engine::Image* imgSound = nullptr;        // optional on/off indicator
    engine::Image* imgMirrors = nullptr;      // optional on/off indicator
    std::string on;                           // indicator sprite paths
    std::string off;

    void Awake() override;

    // Opening and closing.
    void ShowPanel();
    void HidePanel();
    void UpdatePauseInfo(int score, float dis, int miss, float high);
    void ResumeGame();
    void OnBtnRestartClick();
    void OnBtnQuitClick();
    void LoadScene(bool b);  // true: to the garage through the host facade; false: this race again
    void OnBtnShowSetClick();
    void OnBtnCloseSetClick();
    void OnBtnGameClick(int id);

    // Settings.
    void OnBtnSoundClick();
    void OnBtnMirrorsClick();
    void SetMirrorsAndSound();
    void DropControlChange(int i);
    void DropCameraChange(int i);
    // Applies the stored control type to the running race (also called at race set-up).
    void SetDefController();
    void SetTiltController();
    void SetButtonController();
    void SetWheelController();

private:
    void ShowSound(bool muted);
    void ShowMirrors(bool used);
};
