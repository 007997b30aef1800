#pragma once
// The race's end-of-run screen, three pages: the crash page (continue for a rewarded video), the
// garage offer page and the results page with the run's figures and the mode's best score. A crash
// walks through all three; a run whose time ran out opens on the results page.
//
// The screen pays nothing out: the race controller stores the best score and pays the coins before
// it fills and shows this screen. The garage offers hand over through the static GameMgr::bp.
// Time is frozen on the results page; the widgets work regardless.
// Every widget must be wired; Awake stops the program when one is not.

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/ui/PanelBase.h"

class OverView : public PanelBase<OverView> {
public:
    static constexpr float kCrashFreezeSeconds = 2;  // game time the scene runs behind the crash page

    // Crash page.
    engine::Image* imgCrashed = nullptr;
    engine::Button* btnFree = nullptr;    // continue after a rewarded video
    engine::Button* btnCancel = nullptr;  // to the garage offer page
    // Garage offer page.
    engine::Image* imgCarUp = nullptr;
    engine::Button* btnGarageGift = nullptr;
    engine::Button* btnGarageNextCar = nullptr;
    engine::Button* btnGarageUpCar = nullptr;
    engine::Button* btnClose = nullptr;  // to the results page
    // Results page.
    engine::Image* imgOver = nullptr;
    engine::Image* imgBroken = nullptr;  // crash picture, hidden when the time ran out
    engine::Text* txtScore = nullptr;
    engine::Text* txtCoins = nullptr;
    engine::Text* txtHightScore = nullptr;
    engine::Text* txtDistance = nullptr;  // km, one decimal
    engine::Text* txtMiss = nullptr;
    engine::Text* txtHighSpeed = nullptr;  // seconds, one decimal
    engine::Button* btnMenu = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Button* btnRank = nullptr;
    engine::Button* btnLevel = nullptr;
    engine::Button* btnRate = nullptr;
    engine::Button* btnShare = nullptr;
    engine::Button* btnGame1 = nullptr;
    engine::Button* btnGame2 = nullptr;
    // Under every page: the saved game's notice when the player's progress is not safe on disk,
    // hidden otherwise. Optional; a screen without it shows no notice.
    engine::Text* txtSaveStatus = nullptr;

    void Awake() override;

    // Called by the race controller.
    void UpdateOverInfo(int score, int coins, int hightScore, float dis, float miss, float highSpeed);
    void ShowPanel();  // after a crash: crash page, time frozen kCrashFreezeSeconds later
    // The freeze behind the crash page, started as the routine "Show". It takes its wait as an
    // argument because the panel base already has a Show() slot (showing the root), kept visible here.
    using PanelBase<OverView>::Show;
    engine::Routine Show(float freezeAfterSeconds);
    void Show2();      // the time ran out: results page, time frozen at once
    void HidePanel();  // a rewarded video paid out: the run continues

    // The stored best score of the current map's mode; -1 for the mode without records.
    static int Score();

    // Buttons.
    void OnBtnCancelClick();
    void OnBtnCloseClick();
    void OnBtnGameClick(int id);
    // Sets the garage screen the main menu opens, then leaves for the garage scene.
    static void OpenGarage(BackPanel panel);

private:
    void ShowSaveStatus();
};
