/*
 * Turns pointer movement around a picture's centre into a bounded wheel angle, and draws that
 * angle every frame. A relay on the picture forwards presses, drags and releases here; each drag
 * adds the change since the previous event, so the stored pointer angle must be refreshed by every
 * one of them. Once released, the frame update winds the angle back to zero.
 */
#include "game/vehicle/SteeringWheel.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/vehicle/WheelPointerRelay.h"

using engine::Mathf;

void SteeringWheel::Awake() {
    CD_WIRED(UI_Element, "SteeringWheel", "set it to the wheel picture where the race controls are built");
}

void SteeringWheel::Start() {
    engine::GameObject& widget = UI_Element->gameObject();
    rectT = widget.GetComponent<engine::RectTransform>();
    WheelPointerRelay* relay = widget.GetComponent<WheelPointerRelay>();
    if (!relay) relay = widget.AddComponent<WheelPointerRelay>();
    // The callbacks capture `this`, so they may run only while this object exists.
    relay->onDown = [this](const engine::PointerEventData& e) { PressEvent(e); };
    relay->onDrag = [this](const engine::PointerEventData& e) { DragEvent(e); };
    relay->onUp = [this](const engine::PointerEventData& e) { ReleaseEvent(e); };
    // Measured once, so moving or resizing the picture afterwards would leave the centre stale.
    if (rectT) centerPoint = rectT->WorldRect().center();
}

float SteeringWheel::AngleFromUp(const engine::Vector2& p) const {
    engine::Vector2 d = p - centerPoint;
    float m = d.magnitude();
    if (m < 1e-6f) return 0;
    return std::acos(Mathf::Clamp(d.y / m, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

void SteeringWheel::PressEvent(const engine::PointerEventData& e) {
    wheelBeingHeld = true;
    // Storing the starting direction makes the first drag count from the touch point, so the wheel
    // does not jump to the finger.
    wheelPrevAngle = AngleFromUp(e.position);
}

void SteeringWheel::DragEvent(const engine::PointerEventData& e) {
    float a = AngleFromUp(e.position);
    if ((e.position - centerPoint).magnitude() > kDeadZone) {
        // The angle from up grows clockwise on the right half and anticlockwise on the left.
        if (e.position.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated inside the dead zone too, so leaving it does not add the whole turn made there at
    // once.
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const engine::PointerEventData& e) {
    // The last movement is counted before the wheel is let go.
    DragEvent(e);
    wheelBeingHeld = false;
}

void SteeringWheel::Update() {
    if (!wheelBeingHeld && !Mathf::Approximately(0, wheelAngle)) {
        float d = wheelReleasedSpeed * engine::Time::deltaTime();
        // Stops exactly at zero instead of overshooting: with 3 degrees left and a step of 4, the
        // angle becomes 0.
        if (std::fabs(d) > std::fabs(wheelAngle))
            wheelAngle = 0;
        else if (wheelAngle > 0)
            wheelAngle -= d;
        else
            wheelAngle += d;
    }
    UI_Element->transform().localRotation = engine::Quaternion::Euler(0, 0, -wheelAngle);
}
