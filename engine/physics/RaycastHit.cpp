/*
 * Finds a hit's owner through the collider pointer on each call, so the collider must still exist
 * and a later body change alters the answer.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* body = collider->attachedRigidbody()) return &body->transform();
    return &collider->transform();
}

GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

}  // namespace engine
