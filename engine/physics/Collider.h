#pragma once
// Base of the shapes the physics world tracks (BoxCollider, SphereCollider).
//
// Contract:
// - A collider takes part while it is live: its object is active in the hierarchy, `enabled()` is
//   true, and a PhysicsWorld exists (one created later picks up the colliders already live). Going
//   unlive (deactivation, SetEnabled(false), destruction) sends at once the exits of every pair it
//   was touching in; becoming live again enters anew at the next pass.
// - Its pose is read from the transform at each pass and before each ray cast. Shape sizes are in
//   local units, scaled by the absolute lossy scale (a skewed parent scale is approximated).
// - It belongs to `attachedRigidbody()`: colliders of one body never touch each other, and a collider
//   of no body only ever touches colliders of a body.
// - `isTrigger` colliders report overlaps as trigger callbacks and neither push nor are pushed.
// - Bad data (a non-finite pose, a zero or non-finite size, a layer outside 0..31) logs one "physics"
//   warning per collider until it is fixed; meanwhile the collider keeps its last good pose, gives
//   the degenerate dimensions a 1 mm half size, or counts as layer 0 for ray masks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Behaviour;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;  // reports overlaps as trigger callbacks; never pushes or is pushed

    Collider();
    ~Collider() override;

    // Taking part.
    bool enabled() const { return enabledFlag; }
    // false: leaves the world now, with the exits of its pairs, as a deactivation does.
    void SetEnabled(bool value);
    // In a physics world now.
    bool isLive() const { return world != nullptr; }

    // Relations and extent.
    // The Rigidbody on this object, else on the nearest ancestor, else null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape, from the transform as it is now.
    virtual Bounds bounds() const = 0;

protected:
    // Problems reported once each until fixed (see the contract).
    enum Problem : std::uint8_t { kBadPose = 1, kBadSize = 2, kBadLayer = 4 };
    static constexpr float kMinExtent = 0.001f;  // metres: the half size given to a degenerate dimension

    // The shape's centre in the object's local frame.
    virtual Vector3 localCenter() const = 0;
    // Makes `current` match the current size at the transform's `lossyScale`, building it when
    // missing or when the size changed; true when it built a new one.
    virtual bool RefreshShape(std::unique_ptr<btCollisionShape>& current, const Vector3& lossyScale) = 0;
    // Ray against the shape in its own frame (centred, unrotated, world units); `direction` is unit.
    // False when the origin is inside or on the shape, or nothing is met within `maxDistance`.
    virtual bool RayInShapeFrame(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 float& distance, Vector3& normal) const = 0;

    void Report(Problem problem, const std::string& message);
    void Clear(Problem problem) { reported = static_cast<std::uint8_t>(reported & ~problem); }

    void OnComponentActivated() override;
    void OnComponentDeactivated() override;

private:
    friend class PhysicsWorld;

    struct SyncResult {
        bool moved = false;     // the pose given to Bullet changed
        bool turned = false;    // ... and its rotation too
        bool reshaped = false;  // a new shape replaced the old one
    };
    SyncResult Sync();
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    int SafeLayer();
    bool wantsWorld() const { return componentActive && enabledFlag; }

    // The transforms the pose was last read from, leaf first, with their local values as they were
    // then: while all are the same to the bit the pose is too, and reading it again is skipped
    // (most colliders of a race are still between a pass and the rays cast after it, or always).
    struct Link {
        const Transform* transform = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    static constexpr int kMaxLinks = 4;  // deeper chains are read every time
    bool ChainUnchanged(const Transform* const* chain, int depth, const Vector3& center) const;
    void Remember(const Transform* const* chain, int depth, const Vector3& center);

    PhysicsWorld* world = nullptr;              // the world it is registered in, null while unlive
    Link links[kMaxLinks];                      // see Link; `linkCount` of them hold
    int linkCount = 0;                          // 0: nothing remembered
    Vector3 linkedCenter;                       // localCenter() as the pose was read
    Vector3 linkedScale;                        // the lossy scale the chain gave
    std::unique_ptr<btCollisionShape> shape;    // built on first registration, owned here
    std::unique_ptr<btCollisionObject> object;  // Bullet's handle, owned here, in `world` while live
    Vector3 poseCenter;                         // metres, world: the shape centre Bullet has
    Quaternion poseRotation;                    // world rotation Bullet has, normalised
    Quaternion sourceRotation;                  // the transform's rotation it was made from
    Vector3 boxMin, boxMax;                     // metres, world: a box a little larger than the shape
    Vector3 boxLow, boxHigh;        // boxMin and boxMax from the pose's centre, while it turns not
    std::uint64_t fileOrder = 0;    // when it was last filed: a pair's first side filed first
    bool posed = false;             // Bullet has been given a pose
    bool filedWithBody = false;     // filed as moving (it had a rigidbody)
    Rigidbody* passBody = nullptr;  // attachedRigidbody() as of the last pass's sync
    bool componentActive = false;   // the engine counts the component live
    bool enabledFlag = true;        // see enabled()
    std::uint8_t reported = 0;      // Problem bits already logged
    // Who its callbacks go to, gathered again only when the components they came from change
    // (PhysicsWorld keeps both); by instanceId, so a freed component's address reused is no match.
    std::vector<std::uint64_t> receiverParts;
    std::vector<Weak<Behaviour>> receivers;
};

}  // namespace engine
