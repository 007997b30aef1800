#pragma once
// The engine's physics: collision detection, trigger and contact callbacks, push-out of non-kinematic
// bodies, and ray casts. The pair search and the ray casts are our own (a sweep along the road axis,
// z, where a race is spread out); Bullet's collision algorithms give the contact points of solid
// pairs (no Bullet world, no dynamics). An EngineSystem, one per engine
// (engine.AddSystem(std::make_unique<PhysicsWorld>())), reachable as `Instance` while it lives.
//
// One pass per fixed step (OnFixedStep), in this order:
//   1. non-kinematic bodies advance by their velocity (see Rigidbody);
//   2. every live collider's pose and size are copied from its transform;
//   3. the contact points of the last pass are dropped, so a pair that came apart is never reported
//      from stale points; the pairs whose boxes overlap are found afresh, and their contacts;
//   4. the pairs touching now (a contact point at distance <= 0) are compared with the last pass's:
//      new ones ENTER, kept ones STAY, lost ones EXIT. A pair with a trigger gives trigger callbacks,
//      two solid colliders give collision callbacks. A pair counts only when at least one side has
//      a rigidbody and the sides have different ones; a pair whose trigger flag or bodies change
//      exits and enters again;
//   5. non-kinematic bodies are pushed out (see Rigidbody);
//   6. the callbacks are delivered.
//
// Delivery contract:
// - Order: the exits, then the enters, then the stays; within each, by pair (the colliders'
//   instanceIds, lower first), the lower-id side first; on each side the behaviours of the collider's
//   object, then those of its attached rigidbody's object when that is another object, in component
//   order. Two identical runs give identical call sequences.
// - A behaviour is called only if it is active and enabled and its object active in the hierarchy
//   at the moment of the call; `other` is the collider on the other side.
// - Callbacks may move, deactivate, disable or destroy anything: all of a pass's callbacks are
//   collected first. An ENTER or STAY whose pair ended meanwhile is dropped; every pair that entered
//   gets exactly one EXIT.
// - A collider or rigidbody going unlive delivers the exits of its pairs at once (when that happens
//   inside a callback: later in the same delivery), before its object is freed.
//
// Ray casts read the pose of every live collider on their layers afresh, so they see moves made
// since the pass (a FixedUpdate may move objects and cast in the same step).
//
// Cost: a pose is read again only when a transform up its chain changed; the pair search sorts
// the colliders' boxes along z, so it stays cheap while a scene is spread along one axis (a long
// box, such as a road's wall, is compared with every box that starts within its length).

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kMaxRayDistance = 1.0e6f;  // metres: longer rays are cut to this

    // The live world, set by the constructor and cleared by the destructor.
    static PhysicsWorld* Instance;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity{0, -9.81f, 0};  // units/s², for bodies with useGravity

    // Layer pairs that never touch (no trigger or contact events, no push-out), like a layer
    // collision matrix. It applies from the next pass: a pair it forbids that touches now exits then.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // The pass (see the order above).
    void OnFixedStep(float stepSeconds) override;

    // Queries.
    // The nearest collider along the ray within `maxDistance` metres whose object's layer bit
    // (1u << layer) is in `layerMask`, triggers included on the same terms. Never hits a collider
    // that contains the origin (it sees what lies beyond), nor the colliders of `ignoreTree` and its
    // descendants. `direction` need not be unit. False, `hit` untouched, when nothing is hit; a zero
    // or non-finite direction, a non-finite origin or a negative or NaN distance logs one "physics"
    // line and gives false.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask = Physics::kAllLayers, const Transform* ignoreTree = nullptr);
    // Two rays from `origin`, along `first` and then `second`: what two Raycast calls in a row give,
    // with one read of the poses for both (the results in that order).
    std::pair<bool, bool> RaycastPair(const Vector3& origin, const Vector3& first, RaycastHit& firstHit,
                                      const Vector3& second, RaycastHit& secondHit, float maxDistance,
                                      std::uint32_t layerMask = Physics::kAllLayers,
                                      const Transform* ignoreTree = nullptr);

    // Inspection (tools and tests).
    int liveColliderCount() const;
    int liveBodyCount() const;
    int touchingPairCount() const;  // the pairs that count (see step 4), as of now

private:
    friend class Collider;
    friend class Rigidbody;
    struct State;

    // Membership, called by the components as they go live and unlive.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Silent removal for a component freed while still registered.
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);

    std::unique_ptr<State> state;
};

}  // namespace engine
