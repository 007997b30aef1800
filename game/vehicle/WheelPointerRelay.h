#pragma once
// Hands a widget's down, drag and up events, with their pointer data, to callbacks set by another
// behaviour (the steering wheel registers itself on its picture this way). An empty callback is
// skipped.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/PointerEvent.h"

class WheelPointerRelay : public engine::Behaviour {
public:
    using Handler = std::function<void(const engine::PointerEventData& e)>;

    Handler onDown;
    Handler onDrag;
    Handler onUp;

    void OnPointerDown(const engine::PointerEventData& e) override { Relay(onDown, e); }
    void OnDrag(const engine::PointerEventData& e) override { Relay(onDrag, e); }
    void OnPointerUp(const engine::PointerEventData& e) override { Relay(onUp, e); }

private:
    static void Relay(const Handler& handler, const engine::PointerEventData& e) {
        if (handler) handler(e);
    }
};
