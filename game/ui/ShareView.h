#pragma once
// One panel with two faces: the quit confirmation ("QUIT", yes and no shown) and the more-games page
// ("MORE", yes and no hidden). Yes ends the application: the engine finishes its frame and the
// process tears down with the saved data already on disk.
//
// Every widget must be wired; Awake stops the program when one is not.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class ShareView : public PanelBase<ShareView> {
public:
    engine::Button* btnGame1 = nullptr;
    engine::Button* btnGame2 = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnYes = nullptr;
    engine::Button* btnNo = nullptr;
    engine::Text* txtTitle = nullptr;  // "QUIT" or "MORE"

    void Awake() override;

    void ShowPanel();  // the quit confirmation
    void ShowYesNo();
    void HideYesNo();  // turns the shown panel into the "MORE" page
    void ShowPanelAndMore();
    void HidePanel();
    void OnBtnGameClick(int id);
    void OnBtnYesClick();
};
