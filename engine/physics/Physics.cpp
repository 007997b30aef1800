/*
 * Forwards static ray queries to the current PhysicsWorld, reading the instance pointer afresh on
 * each call, so a world may be replaced or destroyed between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, const Transform* ignoreTree) {
    PhysicsWorld* world = PhysicsWorld::Instance;
    // Without a world, && stops before the call; then, as on a miss, hit keeps its old contents.
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, ignoreTree);
}

std::pair<bool, bool> Physics::RaycastPair(const Vector3& origin, const Vector3& first, RaycastHit& firstHit,
                                           const Vector3& second, RaycastHit& secondHit, float maxDistance,
                                           std::uint32_t layerMask, const Transform* ignoreTree) {
    PhysicsWorld* world = PhysicsWorld::Instance;
    if (!world) return {false, false};
    // Each flag answers for its own ray, and a hit is written only when its flag is true.
    return world->RaycastPair(origin, first, firstHit, second, secondHit, maxDistance, layerMask, ignoreTree);
}

}  // namespace engine
