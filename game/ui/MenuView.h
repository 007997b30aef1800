#pragma once
// The title menu of the garage scene: play, more games, exit and two sibling-game buttons. When the
// scene opens it decides, from GameMgr::bp as the race and its results screen left it, whether the
// player sees this menu, the garage screen or the shop.
//
// Every widget must be wired; Awake stops the program when one is not.

#include "engine/ui/Button.h"
#include "game/ui/PanelBase.h"

class MessageWindow;

class MenuView : public PanelBase<MenuView> {
public:
    static constexpr int kGiftOffers = 3;  // presses of play that run the gift check, per process

    MessageWindow* messageWindow = nullptr;  // the scene's message window, initialised here
    engine::Button* btnMore = nullptr;
    engine::Button* btnPlay = nullptr;
    engine::Button* btnExit = nullptr;
    engine::Button* btnGame1 = nullptr;
    engine::Button* btnGame2 = nullptr;

    void Awake() override;  // registers the buttons, then initialises the message window
    void Start() override;  // ShowPanel, then thaws time

    // Opens the screen GameMgr::bp names; then records the menu state with the host.
    void ShowPanel();
    void OnBtnMoreClick();
    void OnBtnPlayClick();
    void OnBtnExitClick();
    void OnBtnGameClick(int id);
    // Not bound by the menu itself; a scene may bind them.
    void OnBtnRankClick();
    void OnBtnLevelClick();
};
