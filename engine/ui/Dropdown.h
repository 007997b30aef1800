#pragma once
// A pick-one list: shows the chosen option in `captionText`; a click opens the option list, picking
// an option closes it.
//
// Contract:
// - `value` is an index into `options`; with no options it is 0 and the caption is empty.
// - SetValue clamps to the options (an index outside them is logged under "ui") and runs
//   onValueChanged(newValue) only when the value changes, after the caption shows it.
//   SetValueWithoutNotify does the same without running the listeners. Assigning another UIEvent to
//   onValueChanged replaces every listener.
// - Editing `options` directly leaves the caption as it was until RefreshShownValue; ClearOptions and
//   AddOptions refresh it (ClearOptions also resets the value to 0 silently).
// - Show/Hide set isExpanded(). Select(index) is the player picking an option from the list: it needs
//   an active, interactable dropdown and an index inside the options, sets the value (notifying on
//   change) and hides the list.
// - The expanded list is one row per option, each the size of the dropdown's rect, stacked down from
//   its bottom edge. It is drawn and hit above everything else of the dropdown's canvas (the
//   EventSystem and the draw list builder use the same rects); a click on a row picks that option.

#include <string>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;  // shown in order, index = value
    Text* captionText = nullptr;       // shows options[value]; null: none
    UIEvent<int> onValueChanged;

    // Value.
    int value() const { return current; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    // Options.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    void RefreshShownValue();

    // The option list.
    bool isExpanded() const { return expanded; }
    void Show();
    void Hide();
    // The player picks option `index` from the list. False when it could not be picked.
    bool Select(int index);
    // The list's rows in canvas units (see the contract); OptionAt is -1 off every row.
    Rect OptionRect(int index) const;
    int OptionAt(const Vector2& canvasPoint) const;
    // The dropdowns whose list is open, in the order they opened.
    static const std::vector<Dropdown*>& expandedDropdowns();

    ~Dropdown() override;

    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

private:
    int Clamped(int index) const;

    int current = 0;
    bool expanded = false;
};

}  // namespace engine
