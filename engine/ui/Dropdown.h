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
// - The list is headless here: Show/Hide only set isExpanded(); drawing shows it later. Select(index)
//   is the player picking an option from the list: it needs an active, interactable dropdown and an
//   index inside the options, sets the value (notifying on change) and hides the list.

#include <string>
#include <vector>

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

    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

private:
    int Clamped(int index) const;

    int current = 0;
    bool expanded = false;
};

}  // namespace engine
