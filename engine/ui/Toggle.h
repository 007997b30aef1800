#pragma once
// An on/off switch: each click flips `isOn` when it is interactable.
//
// Contract: onValueChanged(newValue) runs only when the value changes, after it has changed;
// SetIsOnWithoutNotify changes it silently. `graphic` (the check mark), when set, is enabled exactly
// while the toggle is on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    Graphic* graphic = nullptr;  // shown while on; null: none
    UIEvent<bool> onValueChanged;

    // Value.
    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowState();

    bool on = false;
};

}  // namespace engine
