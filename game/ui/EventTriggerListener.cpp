/*
 * Forwards each pointer event on a widget to the matching callback, passing the widget's own
 * object so one handler can serve several widgets.
 */
#include "game/ui/EventTriggerListener.h"

// Repeated calls for one object return the same listener, so assigning a callback replaces the
// earlier one. `go` must not be null.
EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
    if (auto* existing = go->GetComponent<EventTriggerListener>()) return existing;
    return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(const engine::PointerEventData&) {
    Relay(onClick);
}
void EventTriggerListener::OnPointerDown(const engine::PointerEventData&) {
    Relay(onDown);
}
void EventTriggerListener::OnPointerEnter(const engine::PointerEventData&) {
    Relay(onEnter);
}
void EventTriggerListener::OnPointerExit(const engine::PointerEventData&) {
    Relay(onExit);
}
void EventTriggerListener::OnSelect(const engine::PointerEventData&) {
    Relay(onSelect);
}
void EventTriggerListener::OnPointerUp(const engine::PointerEventData&) {
    Relay(onUp);
}
void EventTriggerListener::OnUpdateSelected(const engine::PointerEventData&) {
    Relay(onUpdateSelect);
}
