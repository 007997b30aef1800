#pragma once
// Base of the widgets a player presses (buttons, dropdowns, toggles): the interactable switch and
// the press and hover state the drawing layer shows.
//
// Contract:
// - The widget receives pointer events from the EventSystem like any behaviour. A widget that is not
//   interactable still takes the press (it swallows it: nothing under it gets it) but does not act.
// - `pressed()` is true while a pointer that went down on the widget is held and over it, and the
//   widget is interactable; sliding off clears it, sliding back sets it again.
// - Deactivating the widget forgets its press and hover.
// Subclasses that override a pointer callback or OnDisable call the base version first.

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour {
public:
    bool interactable = true;          // false: presses are swallowed, nothing happens
    Graphic* targetGraphic = nullptr;  // the graphic tinted by state; null: none

    // State for drawing.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool pressed() const { return IsInteractable() && held && hovered; }
    bool highlighted() const { return IsInteractable() && hovered; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnDisable() override;

    // Every selectable that exists, active or not, in no particular order (the drawing finds its
    // tints here instead of testing every component's type).
    static const std::vector<Selectable*>& allSelectables();
    Selectable();
    ~Selectable() override;
    Selectable(const Selectable&) = delete;
    Selectable& operator=(const Selectable&) = delete;

private:
    bool held = false;     // a pointer went down on it and is not up yet
    bool hovered = false;  // a pointer is over it
};

}  // namespace engine
