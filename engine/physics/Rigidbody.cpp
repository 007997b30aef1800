/*
 * Enters and removes a body from the physics world and gives that world a usable mass and
 * velocity. Activation registers with the current instance, while deactivation and destruction go
 * through the stored pointer and do nothing when it is null. A bit in `reported` mutes repeated
 * warnings until a good value is read.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // See ~Collider: only a body freed without deactivation gets here registered.
    if (world) world->Forget(*this);
}

void Rigidbody::OnComponentActivated() {
    componentActive = true;
    if (PhysicsWorld::Instance) PhysicsWorld::Instance->Register(*this);
}

void Rigidbody::OnComponentDeactivated() {
    componentActive = false;
    if (world) world->Unregister(*this);
}

float Rigidbody::SafeMass() {
    // Zero, negative, NaN and infinite masses all fail here; the field itself keeps its bad value.
    if (std::isfinite(mass) && mass > 0) {
        reported = static_cast<std::uint8_t>(reported & ~kBadMass);
        return mass;
    }
    if (!(reported & kBadMass)) {
        reported = static_cast<std::uint8_t>(reported | kBadMass);
        Log::Warning("physics", "\"" + gameObject().name + "\": rigidbody mass " + std::to_string(mass) +
                                    " is not a positive number; using 1");
    }
    return 1;
}

Vector3 Rigidbody::SafeVelocity() {
    if (physics_detail::Finite(velocity)) {
        reported = static_cast<std::uint8_t>(reported & ~kBadVelocity);
        return velocity;
    }
    if (!(reported & kBadVelocity)) {
        reported = static_cast<std::uint8_t>(reported | kBadVelocity);
        Log::Warning("physics",
                     "\"" + gameObject().name + "\": rigidbody velocity is not finite; stopping it");
    }
    // The field itself is overwritten, so the next call finds zero and clears the bit unless a bad
    // value was set again.
    velocity = Vector3::zero();
    return velocity;
}

}  // namespace engine
