#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::Finite;
using physics_detail::FromBt;
using physics_detail::ToBt;

PhysicsWorld* PhysicsWorld::Instance = nullptr;

namespace {

enum class Phase { Enter, Stay, Exit };

// Two colliders that touched at the last pass, as they were then. `idA < idB` orders every list.
struct Pair {
    std::uint64_t idA = 0, idB = 0;  // the colliders' instanceIds
    Weak<Collider> a, b;
    Weak<Rigidbody> bodyA, bodyB;
    std::uint64_t bodyIdA = 0, bodyIdB = 0;  // 0: that side has no body
    bool trigger = false;
    bool announced = false;  // its ENTER has gone out, so it owes an EXIT

    auto key() const { return std::make_pair(idA, idB); }
    bool SameKind(const Pair& o) const {
        return key() == o.key() && bodyIdA == o.bodyIdA && bodyIdB == o.bodyIdB && trigger == o.trigger;
    }
};

// One touching point, with A and B as the pair orders them.
struct RawContact {
    Vector3 onA, onB;  // world points on each surface
    Vector3 normal;    // unit, from B toward A
    float distance = 0;
};

// A pair touching in this pass, as Pair orders it. Most are the last pass's pairs again, so the
// references that outlive a pass (Pair's) are made only for a pair that enters.
struct Touch {
    std::uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    std::uint64_t bodyIdA = 0, bodyIdB = 0;
    bool trigger = false;
    std::vector<RawContact> contacts;  // solid pairs only: trigger callbacks carry none

    auto key() const { return std::make_pair(idA, idB); }
    bool SameKind(const Pair& p) const {
        return key() == p.key() && bodyIdA == p.bodyIdA && bodyIdB == p.bodyIdB && trigger == p.trigger;
    }
    Pair MakePair() const {
        Pair p;
        p.idA = idA;
        p.idB = idB;
        p.a = a;
        p.b = b;
        p.bodyA = bodyA;
        p.bodyB = bodyB;
        p.bodyIdA = bodyIdA;
        p.bodyIdB = bodyIdB;
        p.trigger = trigger;
        return p;
    }
};

// A callback owed. An EXIT holds its whole pair, which has left the list; an ENTER or STAY holds only
// the pair's key and kind and reaches the sides through the listed pair when it is delivered.
struct Pending {
    Phase phase = Phase::Enter;
    Pair pair;
    std::vector<RawContact> contacts;
    Vector3 velocityA, velocityB;  // units/s at collection
};

Vector3 VelocityOf(const Rigidbody* body) {
    return body && Finite(body->velocity) ? body->velocity : Vector3::zero();
}

bool Callable(const Behaviour& b) {
    return b.isActiveAndEnabled() && b.gameObject().activeInHierarchy();
}

// The components a side's receivers come from: the collider's object's, the body, and the body's
// object's when that is another object.
template <class Visit>
void ForEachReceiverPart(Collider& collider, Rigidbody* body, Visit visit) {
    for (const auto& c : collider.gameObject().components()) visit(*c);
    if (!body) return;
    visit(*body);
    if (&body->gameObject() != &collider.gameObject())
        for (const auto& c : body->gameObject().components()) visit(*c);
}

Collision CollisionFor(const Pending& ev, bool sideA, Collider& other) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.contacts.reserve(ev.contacts.size());
    for (const RawContact& p : ev.contacts)
        c.contacts.push_back(sideA ? ContactPoint{p.onB, p.normal, p.distance}
                                   : ContactPoint{p.onA, -p.normal, p.distance});
    c.relativeVelocity = sideA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
    return c;
}

}  // namespace

// Whether two oriented boxes overlap or touch (separating-axis test over the 15 axes). Trigger pairs
// need only this, not Bullet's contact points: generating those was the largest cost of a pass.
bool BoxesTouch(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar r[3][3], absR[3][3];
    btVector3 t;
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = ra.getColumn(i);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ai.dot(rb.getColumn(j));
            absR[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
        }
        t[i] = d.dot(ai);
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2])
            return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra_ = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const btScalar rb_ = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra_ + rb_) return false;
        }
    return true;
}

struct PhysicsWorld::State {
    // Collider::SafeLayer without the call when the layer is good and no bad one is on record (its
    // answer then): asked per collider for every pair, every ray and every ray's read of the poses.
    static int LayerOf(Collider& c) {
        const int layer = c.gameObject().layer;
        if (layer >= 0 && layer <= 31 && !(c.reported & Collider::kBadLayer)) return layer;
        return c.SafeLayer();
    }

    // Whether two colliders may touch at all: not two without a body, not two of one body (a car's
    // own volumes overlap its body), not two of layers set to ignore each other.
    bool MayTouch(Collider& a, Collider& b) const {
        if (!a.filedWithBody && !b.filedWithBody) return false;
        if (a.passBody && a.passBody == b.passBody) return false;
        return !((ignoredLayers[LayerOf(a)] >> LayerOf(b)) & 1u);
    }

    // Bullet's pools for contact manifolds and pair algorithms, sized for a race (a few dozen of each,
    // solid pairs only: trigger pairs get neither). Its default of 4096 each was 4 MB set aside in
    // every process; past the pool Bullet takes from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Bullet finds the contact points of solid pairs; the pair search is ours (FindPairs).
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDispatcherInfo dispatchInfo;
    std::uint32_t ignoredLayers[32] = {};  // bit b of entry a: layers a and b never touch
    std::uint64_t filings = 0;             // colliders filed so far: the next one's fileOrder

    // Two colliders near each other whose contacts Bullet's own algorithm finds (a solid pair, or a
    // trigger pair of other shapes than two boxes). The algorithm and its contact manifold live while
    // the pair stays near, as they would in Bullet's pair cache.
    struct NearPair {
        Collider* first;   // filed first: Bullet's first body, so its contact points are as Bullet's
        Collider* second;  // filed later
        btCollisionAlgorithm* algorithm = nullptr;
        auto key() const { return std::make_pair(first->fileOrder, second->fileOrder); }
    };
    std::vector<NearPair> nearPairs;  // by key
    std::vector<NearPair> nearNow;    // found by this pass's search, by key once sorted
    std::vector<std::pair<Collider*, Collider*>> triggerTouches;  // box trigger pairs touching this pass

    // The colliders by the near end of their boxes along the road (z), and those boxes packed for
    // the search. Nearly all of a race is spread along z and keeps its order from pass to pass.
    struct Span {
        float minX, minY, minZ, maxX, maxY, maxZ;
    };
    std::vector<Collider*> sweep;
    std::vector<Span> spans;

    std::vector<Collider*> colliders;  // live, in registration order
    std::vector<Rigidbody*> bodies;    // live, in registration order
    std::vector<Pair> pairs;           // touching as of the last pass (less those ended since), by key
    std::vector<Pending> queue;        // callbacks collected, not yet delivered
    // Diff's lists, kept between passes for their room.
    std::vector<Pair> next;
    std::vector<Pending> exits, enters, stays;
    bool delivering = false;
    bool badStepReported = false;
    bool badRayReported = false;

    ~State() {
        for (NearPair& p : nearPairs) FreeAlgorithm(p.algorithm);
    }

    void FreeAlgorithm(btCollisionAlgorithm* algorithm) {
        if (!algorithm) return;
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }

    // Drops the near pairs of one collider (it left, was filed again, or has a new shape).
    void ForgetNear(const Collider& c) {
        std::erase_if(nearPairs, [&](NearPair& p) {
            if (p.first != &c && p.second != &c) return false;
            FreeAlgorithm(p.algorithm);
            return true;
        });
    }

    // The slack around each shape's box: what Bullet adds for contacts about to form.
    static constexpr btScalar kBoxSlack = btScalar(0.02);

    // `full`: the shape or its rotation changed, so the box is built anew; else it moves with the
    // centre (the slack covers the rounding of the move).
    static void RefreshBox(Collider& c, bool full) {
        const btTransform& pose = c.object->getWorldTransform();
        const Vector3 center = FromBt(pose.getOrigin());
        if (!full) {
            c.boxMin = center + c.boxLow;
            c.boxMax = center + c.boxHigh;
            return;
        }
        btVector3 lo, hi;
        c.object->getCollisionShape()->getAabb(pose, lo, hi);
        const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
        c.boxMin = FromBt(lo - slack);
        c.boxMax = FromBt(hi + slack);
        c.boxLow = c.boxMin - center;
        c.boxHigh = c.boxMax - center;
    }

    // Whether the segment from `origin` along unit `direction` for `reach` metres meets the box.
    static bool SegmentMeetsBox(const Vector3& origin, const Vector3& direction, float reach,
                                const Vector3& lo, const Vector3& hi) {
        const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
        const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        float enter = 0, exit = reach;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < l[i] || o[i] > h[i]) return false;
                continue;
            }
            const float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
            enter = std::max(enter, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
            if (enter > exit) return false;
        }
        return true;
    }

    // The nearest collider along a ray (see Cast): the ties to the lower instanceId, so the answer
    // does not depend on the order the colliders are tried in.
    struct RayQuery {
        Vector3 origin, direction;
        float maxDistance;
        const Transform* ignoreTree;
        Collider* best = nullptr;
        float bestDistance = 0;
        Vector3 bestNormal;

        // `c` is on a layer the ray sees.
        void Try(Collider& c) {
            if (!SegmentMeetsBox(origin, direction, best ? bestDistance : maxDistance, c.boxMin, c.boxMax))
                return;
            if (ignoreTree && c.transform().IsChildOf(*ignoreTree)) return;
            float distance = 0;
            Vector3 normal;
            if (!c.Raycast(origin, direction, best ? bestDistance : maxDistance, distance, normal)) return;
            if (best && (distance > bestDistance ||
                         (distance == bestDistance && c.instanceId() > best->instanceId())))
                return;
            best = &c;
            bestDistance = distance;
            bestNormal = normal;
        }
    };

    // One ray's query, or none when the ray is not valid (one "physics" line until a good one comes).
    std::optional<RayQuery> Aim(const Vector3& origin, const Vector3& direction, float maxDistance,
                                const Transform* ignoreTree) {
        const float length = direction.magnitude();
        if (!Finite(origin) || !std::isfinite(length) || length < 1e-6f || std::isnan(maxDistance) ||
            maxDistance < 0) {
            if (!badRayReported)
                Log::Warning("physics",
                             "ray cast with a non-finite origin, a zero or non-finite direction or a "
                             "negative distance; it hits nothing");
            badRayReported = true;
            return std::nullopt;
        }
        badRayReported = false;
        const float reach = std::min(maxDistance, kMaxRayDistance);
        return RayQuery{origin, direction / length, reach, ignoreTree, nullptr, 0, {}};
    }

    // Rays read the poses of the colliders they can see afresh (a FixedUpdate may have moved them
    // since the pass): one walk reads each and tries it on every ray, as each only needs its own.
    void Run(RayQuery* queries, int count, std::uint32_t layerMask) {
        for (Collider* c : colliders) {
            if (!(layerMask & (1u << LayerOf(*c)))) continue;
            SyncPose(*c);
            for (int i = 0; i < count; ++i) queries[i].Try(*c);
        }
    }

    static bool Answer(const RayQuery& q, RaycastHit& hit) {
        if (!q.best) return false;
        hit.collider = q.best;
        hit.distance = q.bestDistance;
        hit.point = q.origin + q.direction * q.bestDistance;
        hit.normal = q.bestNormal;
        return true;
    }

    // Colliders without a body are filed as static, asleep, those with one as kinematic and awake,
    // as Bullet's own algorithms expect of them. A collider filed again counts as new in the pair
    // order, as it would in Bullet's broadphase.
    void File(Collider& c, bool withBody) {
        btCollisionObject& o = *c.object;
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        flags |= withBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        SetTriggerFlag(o, c.isTrigger);
        o.forceActivationState(withBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c.filedWithBody = withBody;
        c.fileOrder = ++filings;
        RefreshBox(c, true);
    }

    static void SetTriggerFlag(btCollisionObject& o, bool trigger) {
        const int flags = o.getCollisionFlags();
        const int want = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                 : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (want != flags) o.setCollisionFlags(want);
    }

    // Copies one collider's pose and size to Bullet and refreshes its box if it moved.
    void SyncPose(Collider& c) {
        const Collider::SyncResult r = c.Sync();
        if (r.reshaped) ForgetNear(c);
        if (r.moved || r.reshaped) RefreshBox(c, r.turned || r.reshaped);
    }

    // The pass's read of every live collider: its pose, and its filing when its body changed, and
    // its trigger flag.
    void SyncAll() {
        for (Collider* c : colliders) {
            SyncPose(*c);
            c->passBody = c->attachedRigidbody();
            const bool withBody = c->passBody != nullptr;
            if (withBody != c->filedWithBody) {
                ForgetNear(*c);
                File(*c, withBody);
                continue;
            }
            SetTriggerFlag(*c->object, c->isTrigger);
        }
    }

    // The pair search: every two colliders whose boxes overlap and that may touch, found by a sweep
    // along z. Box pairs with a trigger get the overlap test (BoxesTouch) at once, since they need no
    // contact points; the rest become this pass's near pairs. Each pair is taken with its earlier
    // filed side first, as Bullet orders a pair, so the tests see the two as Bullet's would.
    void FindPairs() {
        // Insertion sort: from one pass to the next only a few colliders overtake others.
        for (size_t i = 1; i < sweep.size(); ++i) {
            Collider* c = sweep[i];
            const float z = c->boxMin.z;
            size_t j = i;
            for (; j > 0 && sweep[j - 1]->boxMin.z > z; --j) sweep[j] = sweep[j - 1];
            sweep[j] = c;
        }
        spans.resize(sweep.size());
        for (size_t i = 0; i < sweep.size(); ++i) {
            const Collider& c = *sweep[i];
            spans[i] = {c.boxMin.x, c.boxMin.y, c.boxMin.z, c.boxMax.x, c.boxMax.y, c.boxMax.z};
        }
        triggerTouches.clear();
        nearNow.clear();
        const size_t n = spans.size();
        for (size_t i = 0; i < n; ++i) {
            const Span& a = spans[i];
            for (size_t j = i + 1; j < n && spans[j].minZ <= a.maxZ; ++j) {
                const Span& b = spans[j];
                if (b.minX > a.maxX || b.maxX < a.minX || b.minY > a.maxY || b.maxY < a.minY) continue;
                Collider* c0 = sweep[i];
                Collider* c1 = sweep[j];
                if (!MayTouch(*c0, *c1)) continue;
                if (c1->fileOrder < c0->fileOrder) std::swap(c0, c1);
                Consider(*c0, *c1);
            }
        }
        std::sort(nearNow.begin(), nearNow.end(),
                  [](const NearPair& x, const NearPair& y) { return x.key() < y.key(); });
    }

    void Consider(Collider& c0, Collider& c1) {
        btCollisionObject* o0 = c0.object.get();
        btCollisionObject* o1 = c1.object.get();
        if (!dispatcher.needsCollision(o0, o1)) return;
        const btCollisionShape* s0 = o0->getCollisionShape();
        const btCollisionShape* s1 = o1->getCollisionShape();
        if ((c0.isTrigger || c1.isTrigger) && s0->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            s1->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (BoxesTouch(
                    o0->getWorldTransform(), static_cast<const btBoxShape*>(s0)->getHalfExtentsWithMargin(),
                    o1->getWorldTransform(), static_cast<const btBoxShape*>(s1)->getHalfExtentsWithMargin()))
                triggerTouches.emplace_back(&c0, &c1);
            return;
        }
        nearNow.push_back({&c0, &c1, nullptr});
    }

    // Bullet's algorithm for each near pair, kept from the last pass where the pair was near then
    // too; the pairs no longer near let theirs go. Contact points land in the pairs' manifolds.
    void FindContacts() {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            dispatcher.getManifoldByIndexInternal(i)->clearManifold();
        size_t k = 0;
        for (NearPair& p : nearNow) {
            for (; k < nearPairs.size() && nearPairs[k].key() < p.key(); ++k)
                FreeAlgorithm(nearPairs[k].algorithm);
            if (k < nearPairs.size() && nearPairs[k].key() == p.key()) p.algorithm = nearPairs[k++].algorithm;
            btCollisionObject& o0 = *p.first->object;
            btCollisionObject& o1 = *p.second->object;
            const btCollisionObjectWrapper w0(nullptr, o0.getCollisionShape(), &o0, o0.getWorldTransform(),
                                              -1, -1);
            const btCollisionObjectWrapper w1(nullptr, o1.getCollisionShape(), &o1, o1.getWorldTransform(),
                                              -1, -1);
            if (!p.algorithm)
                p.algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            if (!p.algorithm) continue;
            btManifoldResult result(&w0, &w1);
            p.algorithm->processCollision(&w0, &w1, dispatchInfo, &result);
        }
        for (; k < nearPairs.size(); ++k) FreeAlgorithm(nearPairs[k].algorithm);
        nearPairs.swap(nearNow);
        nearNow.clear();
    }

    void Leave(Collider& c) {
        ForgetNear(c);
        std::erase(colliders, &c);
        std::erase(sweep, &c);
    }

    void Integrate(float dt, const Vector3& gravity) {
        for (Rigidbody* b : bodies) {
            if (b->isKinematic) continue;
            Vector3 v = b->SafeVelocity();
            if (b->useGravity) v += gravity * dt;
            b->velocity = v;
            if (v != Vector3::zero()) b->transform().TranslateWorld(v * dt);
        }
    }

    // A touching pair in canonical order (lower instance id first), or nothing when it does not count.
    static std::optional<Touch> MakeTouch(Collider* c0, Collider* c1, bool& flip) {
        flip = c1->instanceId() < c0->instanceId();
        Collider* a = flip ? c1 : c0;
        Collider* b = flip ? c0 : c1;
        Touch t;
        t.bodyA = a->passBody;
        t.bodyB = b->passBody;
        if ((!t.bodyA && !t.bodyB) || t.bodyA == t.bodyB) return std::nullopt;
        t.idA = a->instanceId();
        t.idB = b->instanceId();
        t.a = a;
        t.b = b;
        t.bodyIdA = t.bodyA ? t.bodyA->instanceId() : 0;
        t.bodyIdB = t.bodyB ? t.bodyB->instanceId() : 0;
        t.trigger = a->isTrigger || b->isTrigger;
        return t;
    }

    std::vector<Touch> Gather() {
        std::vector<Touch> out;
        out.reserve(triggerTouches.size() + static_cast<size_t>(dispatcher.getNumManifolds()));
        for (const auto& [c0, c1] : triggerTouches) {
            if (!c0 || !c1 || c0 == c1) continue;
            bool flip = false;
            std::optional<Touch> t = MakeTouch(c0, c1, flip);
            if (t) out.push_back(std::move(*t));
        }
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* c0 = static_cast<Collider*>(m->getBody0()->getUserPointer());
            auto* c1 = static_cast<Collider*>(m->getBody1()->getUserPointer());
            if (!c0 || !c1 || c0 == c1) continue;
            bool flip = false;
            std::optional<Touch> made = MakeTouch(c0, c1, flip);
            if (!made) continue;
            Touch& t = *made;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > 0) continue;
                const Vector3 on0 = FromBt(p.getPositionWorldOnA()), on1 = FromBt(p.getPositionWorldOnB());
                const Vector3 n1to0 = FromBt(p.m_normalWorldOnB);
                t.contacts.push_back(
                    {flip ? on1 : on0, flip ? on0 : on1, flip ? -n1to0 : n1to0, p.getDistance()});
            }
            if (t.contacts.empty()) continue;
            out.push_back(std::move(t));
        }
        std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) { return x.key() < y.key(); });
        // Compound shapes could give one pair several manifolds; merge them.
        size_t kept = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            if (kept > 0 && out[kept - 1].key() == out[i].key()) {
                auto& into = out[kept - 1].contacts;
                into.insert(into.end(), out[i].contacts.begin(), out[i].contacts.end());
            } else {
                if (kept != i) out[kept] = std::move(out[i]);
                ++kept;
            }
        }
        out.resize(kept);
        return out;
    }

    void PushOut(const std::vector<Touch>& touches) {
        struct Push {
            Rigidbody* body;
            std::uint64_t bodyId, otherId;
            Vector3 normal;  // unit, toward the pushed body
            float depth;     // metres the body moves along `normal`
        };
        std::vector<Push> pushes;
        for (const Touch& t : touches) {
            if (t.trigger) continue;
            const RawContact& deepest = *std::min_element(
                t.contacts.begin(), t.contacts.end(),
                [](const RawContact& x, const RawContact& y) { return x.distance < y.distance; });
            if (!(deepest.distance < 0)) continue;
            auto push = [&](Rigidbody* me, Rigidbody* other, const Vector3& towardMe, std::uint64_t otherId) {
                if (!me || me->isKinematic) return;
                float share = 1;
                if (other && !other->isKinematic) {
                    const float mine = me->SafeMass(), theirs = other->SafeMass();
                    share = theirs / (mine + theirs);
                }
                pushes.push_back({me, me->instanceId(), otherId, towardMe, -deepest.distance * share});
            };
            push(t.bodyA, t.bodyB, deepest.normal, t.idB);
            push(t.bodyB, t.bodyA, -deepest.normal, t.idA);
        }
        if (pushes.empty()) return;
        // A body whose several colliders all press into one collider moves once, by the deepest.
        std::sort(pushes.begin(), pushes.end(), [](const Push& x, const Push& y) {
            return std::tie(x.bodyId, x.otherId, y.depth) < std::tie(y.bodyId, y.otherId, x.depth);
        });
        for (size_t i = 0; i < pushes.size();) {
            Rigidbody* body = pushes[i].body;
            Vector3 delta;
            size_t end = i;
            for (std::uint64_t lastOther = 0; end < pushes.size() && pushes[end].body == body; ++end) {
                if (end > i && pushes[end].otherId == lastOther) continue;
                lastOther = pushes[end].otherId;
                delta += pushes[end].normal * pushes[end].depth;
            }
            body->transform().TranslateWorld(delta);
            for (size_t k = i; k < end; ++k) {
                const float into = Vector3::Dot(body->velocity, pushes[k].normal);
                if (into < 0) body->velocity -= pushes[k].normal * into;
            }
            i = end;
        }
    }

    static Pending ExitOf(Pair p) {
        const Vector3 va = VelocityOf(p.bodyA.get()), vb = VelocityOf(p.bodyB.get());
        return {Phase::Exit, std::move(p), {}, va, vb};
    }

    // The touch's contacts move into the event: the touch is done with them.
    static Pending EventOf(Phase phase, Touch& t) {
        Pending ev{phase, {}, std::move(t.contacts), VelocityOf(t.bodyA), VelocityOf(t.bodyB)};
        ev.pair.idA = t.idA;
        ev.pair.idB = t.idB;
        ev.pair.bodyIdA = t.bodyIdA;
        ev.pair.bodyIdB = t.bodyIdB;
        ev.pair.trigger = t.trigger;
        return ev;
    }

    // Compares the pairs touching now with the last pass's and queues the callbacks.
    void Diff(std::vector<Touch>& touches) {
        next.clear();
        exits.clear();
        enters.clear();
        stays.clear();
        size_t i = 0, j = 0;
        while (i < pairs.size() || j < touches.size()) {
            const bool oldOnly =
                j == touches.size() || (i < pairs.size() && pairs[i].key() < touches[j].key());
            const bool newOnly = !oldOnly && (i == pairs.size() || touches[j].key() < pairs[i].key());
            if (oldOnly) {
                if (pairs[i].announced) exits.push_back(ExitOf(std::move(pairs[i])));
                ++i;
                continue;
            }
            Touch& t = touches[j++];
            if (newOnly) {
                enters.push_back(EventOf(Phase::Enter, t));
                next.push_back(t.MakePair());
                continue;
            }
            Pair& old = pairs[i++];
            if (t.SameKind(old) && old.announced) {
                stays.push_back(EventOf(Phase::Stay, t));
                next.push_back(std::move(old));
                continue;
            }
            if (old.announced) exits.push_back(ExitOf(std::move(old)));
            enters.push_back(EventOf(Phase::Enter, t));
            next.push_back(t.MakePair());
        }
        pairs.swap(next);
        next.clear();
        for (auto* group : {&exits, &enters, &stays}) {
            for (Pending& p : *group) queue.push_back(std::move(p));
            group->clear();
        }
    }

    Pair* Find(const Pair& p) {
        auto it = std::lower_bound(
            pairs.begin(), pairs.end(), p.key(),
            [](const Pair& x, const std::pair<std::uint64_t, std::uint64_t>& k) { return x.key() < k; });
        return it != pairs.end() && it->key() == p.key() ? &*it : nullptr;
    }

    // Ends the pairs `involves` picks: an announced one owes its exit, the others go silently.
    template <class Pred>
    void EndPairs(Pred involves, bool withExits) {
        std::vector<Pair> kept;
        kept.reserve(pairs.size());
        for (Pair& p : pairs) {
            if (!involves(p))
                kept.push_back(std::move(p));
            else if (withExits && p.announced)
                queue.push_back(ExitOf(std::move(p)));
        }
        pairs = std::move(kept);
    }

    // Delivers the queue, including what the callbacks add to it. Re-entered from a callback (a
    // collider going unlive), it returns at once and the outer loop delivers what was added.
    void Deliver() {
        if (delivering) return;
        delivering = true;
        struct Done {
            State& s;
            ~Done() {
                s.queue.clear();
                s.delivering = false;
            }
        } done{*this};
        for (size_t i = 0; i < queue.size(); ++i) {
            Pending ev = std::move(queue[i]);
            DeliverOne(ev);
        }
    }

    // The receivers of one side, fixed before any of the pair's callbacks runs. Every event of every
    // touching pair asks, so the list is kept on the collider and gathered again (a cast per
    // component) only when the parts it came from differ. Delivery is never re-entered, so the list a
    // caller holds stays as it is during the pair's callbacks.
    static const std::vector<Weak<Behaviour>>& Receivers(Collider& collider, Rigidbody* body) {
        std::vector<std::uint64_t>& seen = collider.receiverParts;
        size_t k = 0;
        bool same = true;
        ForEachReceiverPart(collider, body, [&](const Component& c) {
            same = same && k < seen.size() && seen[k] == c.instanceId();
            ++k;
        });
        if (same && k == seen.size()) return collider.receivers;
        seen.clear();
        collider.receivers.clear();
        ForEachReceiverPart(collider, body, [&](Component& c) {
            seen.push_back(c.instanceId());
            if (auto* b = dynamic_cast<Behaviour*>(&c)) collider.receivers.emplace_back(b);
        });
        return collider.receivers;
    }

    void DeliverOne(const Pending& ev) {
        if (ev.phase == Phase::Exit) {
            DeliverTo(ev, ev.pair.a, ev.pair.b, ev.pair.bodyA.get(), ev.pair.bodyB.get());
            return;
        }
        Pair* current = Find(ev.pair);
        if (!current || !current->SameKind(ev.pair)) return;
        if (ev.phase == Phase::Enter) current->announced = true;
        // Copies: a callback may end pairs, and the list moves under `current`.
        const Weak<Collider> a = current->a, b = current->b;
        DeliverTo(ev, a, b, current->bodyA.get(), current->bodyB.get());
    }

    static void DeliverTo(const Pending& ev, const Weak<Collider>& a, const Weak<Collider>& b,
                          Rigidbody* bodyA, Rigidbody* bodyB) {
        Collider* ca = a.get();
        Collider* cb = b.get();
        if (!ca || !cb) return;
        const std::vector<Weak<Behaviour>>& toA = Receivers(*ca, bodyA);
        const std::vector<Weak<Behaviour>>& toB = Receivers(*cb, bodyB);
        Call(ev, toA, b, true);
        Call(ev, toB, a, false);
    }

    static void Call(const Pending& ev, const std::vector<Weak<Behaviour>>& receivers,
                     const Weak<Collider>& otherRef, bool sideA) {
        std::optional<Collision> collision;
        for (const Weak<Behaviour>& r : receivers) {
            Behaviour* target = r.get();
            Collider* other = otherRef.get();
            if (!target || !other || !Callable(*target)) continue;
            if (ev.pair.trigger) {
                switch (ev.phase) {
                    case Phase::Enter:
                        target->OnTriggerEnter(*other);
                        break;
                    case Phase::Stay:
                        target->OnTriggerStay(*other);
                        break;
                    case Phase::Exit:
                        target->OnTriggerExit(*other);
                        break;
                }
                continue;
            }
            if (!collision) collision = CollisionFor(ev, sideA, *other);
            switch (ev.phase) {
                case Phase::Enter:
                    target->OnCollisionEnter(*collision);
                    break;
                case Phase::Stay:
                    target->OnCollisionStay(*collision);
                    break;
                case Phase::Exit:
                    target->OnCollisionExit(*collision);
                    break;
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Life

PhysicsWorld::PhysicsWorld() : state(std::make_unique<State>()) {
    if (Instance)
        Log::Warning("physics", "a second PhysicsWorld replaces the first as PhysicsWorld::Instance");
    Instance = this;
    if (!Engine::Instance) return;
    for (const auto& go : Engine::Instance->objects())
        for (const auto& c : go->components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->componentActive)
                Register(*body);
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->wantsWorld()) Register(*col);
        }
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : state->colliders) c->world = nullptr;
    for (Rigidbody* b : state->bodies) b->world = nullptr;
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world) return;
    if (!collider.object) {
        collider.object = std::make_unique<btCollisionObject>();
        collider.object->setUserPointer(&collider);
    }
    collider.Sync();
    state->File(collider, collider.attachedRigidbody() != nullptr);
    collider.world = this;
    state->colliders.push_back(&collider);
    state->sweep.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world != this) return;
    const std::uint64_t id = collider.instanceId();
    state->EndPairs([id](const Pair& p) { return p.idA == id || p.idB == id; }, true);
    state->Leave(collider);
    collider.world = nullptr;
    state->Deliver();
}

void PhysicsWorld::Forget(Collider& collider) {
    if (collider.world != this) return;
    const std::uint64_t id = collider.instanceId();
    state->EndPairs([id](const Pair& p) { return p.idA == id || p.idB == id; }, false);
    state->Leave(collider);
    collider.world = nullptr;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.world) return;
    body.world = this;
    state->bodies.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.world != this) return;
    const std::uint64_t id = body.instanceId();
    state->EndPairs([id](const Pair& p) { return p.bodyIdA == id || p.bodyIdB == id; }, true);
    std::erase(state->bodies, &body);
    body.world = nullptr;
    state->Deliver();
}

void PhysicsWorld::Forget(Rigidbody& body) {
    if (body.world != this) return;
    const std::uint64_t id = body.instanceId();
    state->EndPairs([id](const Pair& p) { return p.bodyIdA == id || p.bodyIdB == id; }, false);
    std::erase(state->bodies, &body);
    body.world = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The pass

void PhysicsWorld::OnFixedStep(float stepSeconds) {
    State& s = *state;
    float dt = stepSeconds;
    if (!std::isfinite(dt) || dt < 0) {
        if (!s.badStepReported)
            Log::Warning("physics", "fixed step " + std::to_string(dt) + " s is not valid; bodies stay put");
        s.badStepReported = true;
        dt = 0;
    } else {
        s.badStepReported = false;
    }
    s.Integrate(dt, gravity);
    s.SyncAll();
    s.FindPairs();
    // Points left in a manifold from the last pass linger until they drift past Bullet's breaking
    // threshold, which delayed exits by several steps; every pass starts from none.
    s.FindContacts();
    std::vector<Touch> touches = s.Gather();
    s.PushOut(touches);
    s.Diff(touches);
    s.Deliver();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, const Transform* ignoreTree) {
    State& s = *state;
    std::optional<State::RayQuery> query = s.Aim(origin, direction, maxDistance, ignoreTree);
    if (!query) return false;
    s.Run(&*query, 1, layerMask);
    return State::Answer(*query, hit);
}

std::pair<bool, bool> PhysicsWorld::RaycastPair(const Vector3& origin, const Vector3& first,
                                                RaycastHit& firstHit, const Vector3& second,
                                                RaycastHit& secondHit, float maxDistance,
                                                std::uint32_t layerMask, const Transform* ignoreTree) {
    // Nothing runs between the two casts, so the second read of the poses would find none moved:
    // each traffic car asks both ways every step; one walk reads the poses and tries both rays.
    State& s = *state;
    std::optional<State::RayQuery> a = s.Aim(origin, first, maxDistance, ignoreTree);
    std::optional<State::RayQuery> b = s.Aim(origin, second, maxDistance, ignoreTree);
    if (a && b) {
        State::RayQuery both[2] = {*a, *b};
        s.Run(both, 2, layerMask);
        return {State::Answer(both[0], firstHit), State::Answer(both[1], secondHit)};
    }
    std::optional<State::RayQuery>& one = a ? a : b;
    if (!one) return {false, false};
    s.Run(&*one, 1, layerMask);
    const bool hit = State::Answer(*one, a ? firstHit : secondHit);
    return {a && hit, b && hit};
}

// ---------------------------------------------------------------------------------------------
// Inspection

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Warning("physics", "IgnoreLayerCollision takes layers 0..31; ignored");
        return;
    }
    auto& m = state->ignoredLayers;
    const std::uint32_t a = 1u << layerA, b = 1u << layerB;
    if (ignore) {
        m[layerA] |= b;
        m[layerB] |= a;
    } else {
        m[layerA] &= ~b;
        m[layerB] &= ~a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (state->ignoredLayers[layerA] >> layerB) & 1u;
}

int PhysicsWorld::liveColliderCount() const {
    return static_cast<int>(state->colliders.size());
}
int PhysicsWorld::liveBodyCount() const {
    return static_cast<int>(state->bodies.size());
}
int PhysicsWorld::touchingPairCount() const {
    return static_cast<int>(state->pairs.size());
}

}  // namespace engine
