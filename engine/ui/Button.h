#pragma once
// A push button: a click (press and release over it) runs `onClick` when it is interactable.
//
// Contract: the click is the EventSystem's OnPointerClick; a non-interactable or inactive button
// swallows the press and runs nothing. Listeners run in the order they were added (see UIEvent).
// Labels and icons are child widgets; a press on them reaches the button (events bubble up to the
// nearest object with a behaviour).

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
