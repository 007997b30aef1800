#pragma once
// A press-and-hold button: `onPress` runs once the press has lasted longer than `interval` (every
// frame from then on, or once with `invokeOnce`), `onRelease` when the finger lifts or leaves.
// Acts on the pointer events of its own widget only.
//
// `onRelease` runs once per press: a finger's lift also reports a leave, and a finger dragged off
// the widget still lifts later; neither releases a second time, and a pointer that merely hovers
// out releases nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/PointerEvent.h"
#include "engine/ui/UIEvent.h"

class EventButtonOnPress : public engine::Behaviour {
public:
    bool invokeOnce = false;      // fire onPress only once per press
    bool hadInvoke = false;       // onPress has fired during this press
    float interval = 0.1f;        // seconds a press must last before onPress fires
    bool isPointerDown = false;   // a press is under way
    float recordTime = 0;         // game time of the press, seconds
    engine::UIEvent<> onPress;    // bound in the scene
    engine::UIEvent<> onRelease;  // bound in the scene

    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;

private:
    void Release();
};
