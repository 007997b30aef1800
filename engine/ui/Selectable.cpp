#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::OnPointerDown(const PointerEventData&) {
    held = true;
}
void Selectable::OnPointerUp(const PointerEventData&) {
    held = false;
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered = true;
}
void Selectable::OnPointerExit(const PointerEventData&) {
    hovered = false;
}

void Selectable::OnDisable() {
    held = false;
    hovered = false;
}

}  // namespace engine
