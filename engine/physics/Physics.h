#pragma once
// Physics queries for game code, answered by the engine's PhysicsWorld (PhysicsWorld::Instance).

#include <cstdint>
#include <utility>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Transform;

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;  // a ray mask with every layer

    // PhysicsWorld::Raycast on the engine's world; false when there is none.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        std::uint32_t layerMask = kAllLayers, const Transform* ignoreTree = nullptr);
    // PhysicsWorld::RaycastPair on the engine's world; {false, false} when there is none.
    static std::pair<bool, bool> RaycastPair(const Vector3& origin, const Vector3& first,
                                             RaycastHit& firstHit, const Vector3& second,
                                             RaycastHit& secondHit, float maxDistance,
                                             std::uint32_t layerMask = kAllLayers,
                                             const Transform* ignoreTree = nullptr);
};

}  // namespace engine
