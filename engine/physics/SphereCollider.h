#pragma once
// A sphere collider: `radius` local units around `center`, scaled by the largest absolute component
// of the lossy scale. See Collider for the contract.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;       // local units: the sphere centre in the object's frame
    float radius = 0.5f;  // local units

    // Metres: the radius the world uses, a bad radius replaced as the contract says.
    float worldRadius() const;
    Bounds bounds() const override;

protected:
    Vector3 localCenter() const override { return center; }
    bool RefreshShape(std::unique_ptr<btCollisionShape>& current, const Vector3& lossyScale) override;
    bool RayInShapeFrame(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                         Vector3& normal) const override;

private:
    float builtRadius = 0;  // metres: what the current shape was built with
};

}  // namespace engine
