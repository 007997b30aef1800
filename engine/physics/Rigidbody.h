#pragma once
// A body the physics world reports contacts for and, unless kinematic, moves.
//
// Contract:
// - The game moves things by setting transforms, so gravity is off unless `useGravity` (this differs
//   from the usual engine default). Each pass first advances a non-kinematic body by `velocity`
//   (after adding gravity when `useGravity`); a kinematic body's velocity is never integrated and
//   serves only as the velocity its contacts report.
// - Kinematic bodies are moved only by code and never pushed. After detection, a non-kinematic body
//   is pushed out of every solid collider its solid colliders penetrate (of another body or of none):
//   its transform moves by the deepest penetration along the contact normal, once per collider it
//   penetrates; against another non-kinematic body the push is shared in inverse proportion to
//   mass. It then loses the part of its velocity pointing into what pushed it.
// - Its colliders are those on its object and on descendants without a nearer Rigidbody. Their
//   callbacks also reach the behaviours on this object.
// - Going unlive (its object deactivated or destroyed, or the component destroyed) ends at once, with
//   exits, every pair its colliders were touching in; a collider left without a body then counts
//   as static from the next pass.
// - Bad data (a non-finite velocity, a mass that is not a positive number) logs one "physics"
//   warning per body until fixed; meanwhile the velocity counts as zero, the mass as 1.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    bool isKinematic = false;  // moved only by code, never pushed
    bool useGravity = false;   // off by default: see the contract
    Vector3 velocity;          // units/s, world
    float mass = 1;            // kg, > 0: shares a push between two non-kinematic bodies

    ~Rigidbody() override;

    // In a physics world now.
    bool isLive() const { return world != nullptr; }

protected:
    void OnComponentActivated() override;
    void OnComponentDeactivated() override;

private:
    friend class PhysicsWorld;
    enum Problem : std::uint8_t { kBadVelocity = 1, kBadMass = 2 };

    float SafeMass();
    Vector3 SafeVelocity();

    PhysicsWorld* world = nullptr;  // the world it is registered in, null while unlive
    bool componentActive = false;   // the engine counts the component live
    std::uint8_t reported = 0;      // Problem bits already logged
};

}  // namespace engine
