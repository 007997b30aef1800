/*
 * Dragging sets the spin speed, and Update shrinks it and turns the object by what remains.
 */
#include "game/vehicle/InputRotate.h"

#include "engine/core/Assert.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

void InputRotate::Awake() {
    CD_WIRED(rotateObj, "InputRotate", "set it to the displayed model where the spin widget is built");
}

void InputRotate::Update() {
    const float dt = engine::Time::deltaTime();
    // A 0.02 s frame takes 30 down to 29.4.
    speed = engine::Mathf::Lerp(speed, 0, dt);
    rotateObj->transform().Rotate(engine::Vector3(0, speed * dt, 0));
}

void InputRotate::OnPointerDown(const engine::PointerEventData& e) {
    lastPos = e.position;
    up = false;
    speed = 0;
}

void InputRotate::OnPointerUp(const engine::PointerEventData& /*e*/) {
    up = true;
}

void InputRotate::OnDrag(const engine::PointerEventData& e) {
    // Vertical movement counts toward the size, but only x picks the sign: a drag of (3, 4) with
    // `f` 1 gives -5.
    speed = (e.position - lastPos).magnitude() * f;
    if (lastPos.x < e.position.x) speed = -speed;
    lastPos = e.position;
}
