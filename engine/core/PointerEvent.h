#pragma once
// A pointer (finger or mouse) event as the widget layer hands it to behaviours.
// Positions are in canvas units of the 1280x720 reference canvas, origin bottom-left.

#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                    // where the pointer is now
    Vector2 pressPosition;               // where it went down
    Vector2 delta;                       // movement since the last event
    GameObject* pointerPress = nullptr;  // the widget that took the press, if any
    GameObject* target = nullptr;        // the widget this event is delivered for
};

}  // namespace engine
