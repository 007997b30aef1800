#pragma once
// What a contact callback (OnCollisionEnter/Stay/Exit) is told about the other side, always from the
// receiving side's point of view.

#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
    Vector3 point;         // world position, on the other collider's surface
    Vector3 normal;        // unit: from the other collider toward the receiving one
    float separation = 0;  // metres; <= 0, the penetration depth as a negative number
};

struct Collision {
    Collider* collider = nullptr;        // the collider on the other side; never null in a callback
    GameObject* gameObject = nullptr;    // the other collider's object
    std::vector<ContactPoint> contacts;  // the touching points of this pass; empty on exit
    Vector3 relativeVelocity;            // units/s: the other's body velocity minus the receiver's
                                         // (a side without a rigidbody counts as still)
};

}  // namespace engine
