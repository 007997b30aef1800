#pragma once
// The on-screen steering wheel: a picture the driver turns with one finger. The angle follows the
// change of the finger's direction from the wheel's centre (clockwise positive on both halves);
// released, the wheel returns to centre at `wheelReleasedSpeed`.
//
// Positions are canvas units (the 1280x720 reference canvas, origin bottom-left), the units pointer
// events carry; on the reference window they are pixels.

#include "engine/core/Behaviour.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class SteeringWheel : public engine::Behaviour {
public:
    static constexpr float kDeadZone = 20;  // canvas units around the centre where drags do not turn

    engine::Graphic* UI_Element = nullptr;   // the wheel picture; set in the scene, required
    engine::RectTransform* rectT = nullptr;  // UI_Element's rectangle, found before the first frame
    engine::Vector2 centerPoint;             // the wheel's centre, canvas units
    float maximumSteeringAngle = 200;        // degrees of wheel turn at full lock
    float wheelReleasedSpeed = 200;          // degrees per second back to centre
    float wheelAngle = 0;                    // degrees, positive clockwise, within +-maximumSteeringAngle
    float wheelPrevAngle = 0;                // degrees: the pointer's angle at the previous event
    bool wheelBeingHeld = false;             // a finger is on the wheel
    float f = 1;                             // sign and scale of the reported value; set in the scene

    // Reading.
    float GetClampedValue() const { return f * wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    // Pointer handlers, registered on UI_Element before the first frame.
    void PressEvent(const engine::PointerEventData& e);
    void DragEvent(const engine::PointerEventData& e);
    void ReleaseEvent(const engine::PointerEventData& e);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Unsigned degrees (0..180) between screen up and the direction from the centre to `p`.
    float AngleFromUp(const engine::Vector2& p) const;
};
