#pragma once
// The nearest surface a ray met (see PhysicsWorld::Raycast). Meaningful only when the cast returned
// true; a hit made by a failed cast is left as it was.

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point;                 // world position where the ray met the surface
    Vector3 normal;                // unit surface normal there, on the side the ray came from
    float distance = 0;            // metres from the ray's origin to `point`
    Collider* collider = nullptr;  // the collider hit

    // The transform of the hit collider's attached rigidbody, or the collider's own when it has
    // none, so a hit on a part of a car names the car; null without a collider.
    Transform* transform() const;
    // The object of `transform()`.
    GameObject* gameObject() const;
};

}  // namespace engine
