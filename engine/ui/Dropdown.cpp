/*
 * Keeps a chosen index in step with its caption and tracks open option lists in one process-wide
 * list. SetValue and SetValueWithoutNotify clamp the index, store it and refresh the caption;
 * SetValue alone then runs the listeners. Show and Hide change `expanded` and the shared list
 * together. A click arrives in OnPointerClick, which finds the row with OptionAt and ends in
 * Select or Show.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

std::vector<Dropdown*>& Expanded() {
    static std::vector<Dropdown*> list;
    return list;
}

}  // namespace

const std::vector<Dropdown*>& Dropdown::expandedDropdowns() {
    return Expanded();
}

Dropdown::~Dropdown() {
    // The list holds raw pointers, so a dropdown freed while open must leave it; erasing an absent
    // one does nothing.
    std::erase(Expanded(), this);
}

Rect Dropdown::OptionRect(int index) const {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->WorldRect();
    // y is the bottom edge: for a rect at y 100 with height 30, row 0 starts at 70 and row 1 at
    // 40.
    return {r.x, r.y - static_cast<float>(index + 1) * r.height, r.width, r.height};
}

int Dropdown::OptionAt(const Vector2& canvasPoint) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (OptionRect(i).Contains(canvasPoint)) return i;
    return -1;
}

int Dropdown::Clamped(int index) const {
    const int last = static_cast<int>(options.size()) - 1;
    if (last < 0) return 0;
    if (index >= 0 && index <= last) return index;
    const int safe = index < 0 ? 0 : last;
    Log::Warning("ui", "dropdown \"" + gameObject().name + "\": option " + std::to_string(index) +
                           " is outside 0.." + std::to_string(last) + "; using " + std::to_string(safe));
    return safe;
}

void Dropdown::SetValue(int index) {
    const int next = Clamped(index);
    // Compared after clamping: with 3 options and value 2, SetValue(7) logs but notifies nobody.
    if (next == current) return;
    current = next;
    RefreshShownValue();
    onValueChanged.Invoke(current);
}

void Dropdown::SetValueWithoutNotify(int index) {
    current = Clamped(index);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    current = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    const bool inside = current >= 0 && current < static_cast<int>(options.size());
    captionText->text = inside ? options[static_cast<size_t>(current)] : std::string();
}

void Dropdown::Show() {
    // Returning when already open keeps a dropdown from entering the list twice.
    if (!IsInteractable() || expanded) return;
    expanded = true;
    Expanded().push_back(this);
}

void Dropdown::Hide() {
    if (!expanded) return;
    expanded = false;
    std::erase(Expanded(), this);
}

bool Dropdown::Select(int index) {
    if (!IsInteractable()) return false;
    if (index < 0 || index >= static_cast<int>(options.size())) {
        Log::Warning("ui", "dropdown \"" + gameObject().name + "\" has no option " + std::to_string(index) +
                               " to pick");
        return false;
    }
    // Closed before SetValue, so a listener sees the list shut and may open it again.
    Hide();
    SetValue(index);
    return true;
}

// The scene may wire captionText and the options after the value; Awake runs once wiring is done.
void Dropdown::Awake() {
    RefreshShownValue();
}

void Dropdown::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // On an open list, a click off the rows ends in Show, which returns at once, so the list stays
    // open.
    if (const int row = expanded ? OptionAt(e.position) : -1; row >= 0)
        Select(row);
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine
