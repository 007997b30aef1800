#pragma once
// A box collider: an oriented box `size` local units across, centred on `center`, turning with the
// object. See Collider for the contract.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;                 // local units: the box centre in the object's frame
    Vector3 size = Vector3::one();  // local units: edge lengths, scaled by the absolute lossy scale

    // Metres: the half edge lengths the world uses, bad sizes replaced as the contract says.
    Vector3 worldHalfExtents() const;
    Bounds bounds() const override;

protected:
    Vector3 localCenter() const override { return center; }
    bool RefreshShape(std::unique_ptr<btCollisionShape>& current, const Vector3& lossyScale) override;
    bool RayInShapeFrame(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                         Vector3& normal) const override;

private:
    Vector3 builtHalfExtents;  // metres: what the current shape was built with
    // The size and scale of the last refresh: the same again to the bit give the same answer.
    Vector3 refreshedSize, refreshedScale;
    bool refreshed = false;
};

}  // namespace engine
