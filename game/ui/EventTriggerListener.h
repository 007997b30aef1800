#pragma once
// A per-widget relay that turns the widget's pointer events into callbacks. An empty callback is
// skipped. The race controls use it for buttons that act while held.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class EventTriggerListener : public engine::Behaviour {
public:
    using VoidDelegate = std::function<void(engine::GameObject* go)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onSelect;
    VoidDelegate onUp;
    VoidDelegate onUpdateSelect;

    // The listener on `go`, added first when it has none.
    static EventTriggerListener* Get(engine::GameObject* go);

    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnSelect(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnUpdateSelected(const engine::PointerEventData& e) override;

private:
    void Relay(const VoidDelegate& callback) {
        if (callback) callback(&gameObject());
    }
};
