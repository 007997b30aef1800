/*
 * Pointer events open and close a press, and Update measures its age in game time to decide when
 * to fire.
 */
#include "game/vehicle/EventButtonOnPress.h"

#include "engine/core/Time.h"

void EventButtonOnPress::OnPointerDown(const engine::PointerEventData& /*e*/) {
    isPointerDown = true;
    recordTime = engine::Time::time();
}

void EventButtonOnPress::Update() {
    if (!isPointerDown || (invokeOnce && hadInvoke)) return;
    if (engine::Time::time() - recordTime > interval) {
        onPress.Invoke();
        hadInvoke = true;
    }
}

void EventButtonOnPress::OnPointerUp(const engine::PointerEventData& /*e*/) {
    if (isPointerDown) Release();
}

void EventButtonOnPress::OnPointerExit(const engine::PointerEventData& /*e*/) {
    if (isPointerDown) Release();
}

// The flags are cleared before the handlers run, so a following exit event finds no press to
// release.
void EventButtonOnPress::Release() {
    isPointerDown = false;
    hadInvoke = false;
    onRelease.Invoke();
}
