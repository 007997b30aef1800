#pragma once
// The garage's settings window: sound, rear-view mirrors, control type and camera position. Changes
// are stored at once by the settings record for the next race; nothing in the garage changes with
// them but the garage music.
//
// imgSound and imgMirrors are optional; every other widget must be wired (checked in Awake).

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class SetView : public PanelBase<SetView> {
public:
    engine::Image* imgSet = nullptr;  // the window
    engine::Button* btnSound = nullptr;
    engine::Button* btnMirrors = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Text* txtSound = nullptr;     // "ON" / "OFF"
    engine::Text* txtMirrors = nullptr;   // "ON" / "OFF"
    engine::Image* imgSound = nullptr;    // optional on/off indicator
    engine::Image* imgMirrors = nullptr;  // optional on/off indicator
    std::string onSp;                     // indicator sprite paths
    std::string offSp;
    engine::Dropdown* dropControl = nullptr;  // control type 0 tilt, 1 buttons, 2 steering wheel
    engine::Dropdown* dropCamera = nullptr;   // camera mount 0..3

    void Awake() override;

    void ShowSeting();  // the garage's settings button
    void ShowSetWindow();
    void OnBtnSoundClick();
    void UpdateSound(bool b);
    void OnBtnMirrorsClick();
    void UpdateMirrors(bool b);
    void DropControlChange(int i);
    void DropCameraChange(int i);
    void HidePanel();  // closes the window and returns to the garage screen
};
