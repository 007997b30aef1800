/*
 * Keeps the raw press and hover flags that pointer callbacks set, and one shared list that
 * instances join on construction and leave on destruction.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> selectables;
    return selectables;
}

}  // namespace

Selectable::Selectable() {
    Registry().push_back(this);
}

Selectable::~Selectable() {
    std::erase(Registry(), this);
}

const std::vector<Selectable*>& Selectable::allSelectables() {
    return Registry();
}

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

// pressed() only masks the flags while disabled; without this reset a stale press could show again
// after re-enabling.
void Selectable::OnDisable() {
    held = false;
    hovered = false;
}

}  // namespace engine
