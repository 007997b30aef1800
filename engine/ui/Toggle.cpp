#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == on) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    ShowState();
}

// The scene may wire `graphic` after setting the value; Awake runs once wiring is done.
void Toggle::Awake() {
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on);
}

void Toggle::ShowState() {
    if (graphic) graphic->enabled = on;
}

}  // namespace engine
