#include "engine/physics/Collider.h"

#include <cstring>
#include <typeinfo>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::Finite;
using physics_detail::ToBt;

// Out of line, as the destructor: the Bullet members are incomplete types in the header.
Collider::Collider() = default;

Collider::~Collider() {
    // The engine deactivates components before freeing them; this only guards a component freed
    // some other way, so Bullet never keeps a pointer to it.
    if (world) world->Forget(*this);
}

void Collider::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    if (!value) {
        if (world) world->Unregister(*this);
    } else if (wantsWorld() && PhysicsWorld::Instance) {
        PhysicsWorld::Instance->Register(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // Asked for every collider in every pass, of every component up the parents. Rigidbody is final
    // and its destructor, its key function, is out of line, so the program holds one type_info for
    // it and the address tells. type_info's == compares the names of every non-matching type
    // (a library call each, a twentieth of a race step).
    const std::type_info& body = typeid(Rigidbody);
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (&typeid(*c) == &body && !c->destroying()) return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

void Collider::OnComponentActivated() {
    componentActive = true;
    if (enabledFlag && PhysicsWorld::Instance) PhysicsWorld::Instance->Register(*this);
}

void Collider::OnComponentDeactivated() {
    componentActive = false;
    if (world) world->Unregister(*this);
}

void Collider::Report(Problem problem, const std::string& message) {
    if (reported & problem) return;
    reported = static_cast<std::uint8_t>(reported | problem);
    Log::Warning("physics", "\"" + gameObject().name + "\": " + message);
}

namespace {

struct WorldPose {
    Vector3 point;  // the local point asked for, in the world
    Quaternion rotation;
    Vector3 lossyScale;
};

constexpr int kMaxDepth = 8;  // deeper chains are read by the transform's own calls

// The transforms from `leaf` up, leaf first; -1 when there are more than kMaxDepth.
int ChainOf(const Transform& leaf, const Transform* chain[kMaxDepth]) {
    int depth = 0;
    for (const Transform* t = &leaf; t; t = t->parent()) {
        if (depth == kMaxDepth) return -1;
        chain[depth++] = t;
    }
    return depth;
}

// What TransformPoint, rotation and lossyScale give, from one walk up the parents instead of three
// (the pose is read for every collider at every pass and before every ray). Each value is built in
// the same order of operations as by those calls, so the results are the same to the bit.
WorldPose PoseOf(const Transform& leaf, const Transform* const* chain, int depth, const Vector3& localPoint) {
    if (depth < 0) return {leaf.TransformPoint(localPoint), leaf.rotation(), leaf.lossyScale()};
    WorldPose pose{localPoint, chain[depth - 1]->localRotation, chain[depth - 1]->localScale};
    for (int i = 0; i < depth; ++i) {
        const Transform& t = *chain[i];
        pose.point = t.localPosition + t.localRotation * Vector3::Scale(t.localScale, pose.point);
    }
    for (int i = depth - 2; i >= 0; --i) {
        pose.rotation = pose.rotation * chain[i]->localRotation;
        pose.lossyScale = Vector3::Scale(pose.lossyScale, chain[i]->localScale);
    }
    return pose;
}

bool Same(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool Collider::ChainUnchanged(const Transform* const* chain, int depth, const Vector3& center) const {
    if (linkCount == 0 || depth != linkCount || !Same(center, linkedCenter)) return false;
    // From the root down: a moving car's colliders differ at its root.
    for (int i = depth - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        const Link& l = links[i];
        if (t != l.transform || !Same(t->localPosition, l.position) || !Same(t->localRotation, l.rotation) ||
            !Same(t->localScale, l.scale))
            return false;
    }
    return true;
}

void Collider::Remember(const Transform* const* chain, int depth, const Vector3& center) {
    linkCount = 0;
    if (depth < 0 || depth > kMaxLinks) return;
    for (int i = 0; i < depth; ++i) {
        const Transform* t = chain[i];
        links[i] = {t, t->localPosition, t->localRotation, t->localScale};
    }
    linkedCenter = center;
    linkCount = depth;
}

Collider::SyncResult Collider::Sync() {
    SyncResult result;
    const Transform* chain[kMaxDepth] = {};
    const int depth = ChainOf(transform(), chain);
    const Vector3 center = localCenter();
    if (ChainUnchanged(chain, depth, center)) {
        // The pose is what Bullet has (or the bad one it was not given); only the size may differ.
        result.reshaped = RefreshShape(shape, linkedScale);
        if (result.reshaped) object->setCollisionShape(shape.get());
        return result;
    }
    const WorldPose pose = PoseOf(transform(), chain, depth, center);
    Remember(chain, depth, center);
    linkedScale = pose.lossyScale;
    result.reshaped = RefreshShape(shape, pose.lossyScale);
    if (result.reshaped) object->setCollisionShape(shape.get());

    const Vector3 c = pose.point;
    const Quaternion raw = pose.rotation;
    if (posed && c == poseCenter && raw == sourceRotation) return result;
    if (!Finite(c) || !Finite(raw)) {
        Report(kBadPose, "collider pose is not finite; keeping its last good pose");
        return result;
    }
    Clear(kBadPose);
    // A car that only drives on keeps its rotation to the bit, and with it Bullet's basis.
    result.turned = !posed || !Same(raw, sourceRotation);
    poseCenter = c;
    posed = true;
    result.moved = true;
    if (!result.turned) {
        object->getWorldTransform().setOrigin(ToBt(c));
        return result;
    }
    sourceRotation = raw;
    poseRotation = raw.normalized();
    object->setWorldTransform(btTransform(ToBt(poseRotation), ToBt(c)));
    return result;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                       Vector3& normal) const {
    const Quaternion toShape = poseRotation.inverse();
    Vector3 shapeNormal;
    if (!RayInShapeFrame(toShape * (origin - poseCenter), toShape * direction, maxDistance, distance,
                         shapeNormal))
        return false;
    normal = (poseRotation * shapeNormal).normalized();
    return true;
}

int Collider::SafeLayer() {
    const int layer = gameObject().layer;
    if (layer < 0 || layer > 31) {
        Report(kBadLayer,
               "layer " + std::to_string(layer) + " is outside 0..31; ray masks count it as layer 0");
        return 0;
    }
    Clear(kBadLayer);
    return layer;
}

}  // namespace engine
