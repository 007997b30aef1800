#include "engine/physics/PhysicsWorld.h"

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

struct Touch {
    Pair pair;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    std::vector<RawContact> contacts;
};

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

    // Keeps Bullet from pairing two colliders of one rigid body (a car's own volumes overlap its body)
    // or of two layers set to ignore each other: they never touch by rule, and their box-box tests
    // were the largest single cost of a race's pass.
    struct SameBodyFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
                return false;
            auto* ca =
                static_cast<Collider*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
            auto* cb =
                static_cast<Collider*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
            if (!ca || !cb) return true;
            if (ca->passBody && ca->passBody == cb->passBody) return false;
            return !((ignoredLayers[LayerOf(*ca)] >> LayerOf(*cb)) & 1u);
        }
        std::uint32_t ignoredLayers[32] = {};  // bit b of entry a: layers a and b never touch
    };

    // Bullet's pools for contact manifolds and pair algorithms, sized for a race (a few dozen of each,
    // solid pairs only: trigger pairs get neither). Its default of 4096 each was 4 MB set aside in
    // every process; past the pool Bullet takes from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Declared in construction order: Bullet's world goes first on destruction.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    SameBodyFilter sameBodyFilter;

    std::vector<std::pair<Collider*, Collider*>> triggerTouches;  // box trigger pairs touching this pass
    static inline State* detecting = nullptr;                     // the world whose pass is running

    // Box pairs with a trigger get the overlap test only; every other pair Bullet's own algorithm.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const int flags = o0->getCollisionFlags() | o1->getCollisionFlags();
        if (detecting && (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
            o0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            o1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (!dispatcher.needsCollision(o0, o1)) return;
            auto* b0 = static_cast<const btBoxShape*>(o0->getCollisionShape());
            auto* b1 = static_cast<const btBoxShape*>(o1->getCollisionShape());
            if (BoxesTouch(o0->getWorldTransform(), b0->getHalfExtentsWithMargin(), o1->getWorldTransform(),
                           b1->getHalfExtentsWithMargin()))
                detecting->triggerTouches.emplace_back(static_cast<Collider*>(o0->getUserPointer()),
                                                       static_cast<Collider*>(o1->getUserPointer()));
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    std::vector<Collider*> colliders;  // live, in registration order
    std::vector<Rigidbody*> bodies;    // live, in registration order
    std::vector<Pair> pairs;           // touching as of the last pass (less those ended since), by key
    std::vector<Pending> queue;        // callbacks collected, not yet delivered
    bool delivering = false;
    bool badStepReported = false;
    bool badRayReported = false;

    // Broadphase ray callback: Bullet culls by the tree of bounding boxes, each candidate gets the exact
    // shape test. Bullet's own convex ray test is iterative and can be off by centimetres, and its
    // answer for an origin inside a shape is unreliable, hence the shapes' own tests.
    struct RayQuery : btBroadphaseRayCallback {
        RayQuery(const Vector3& from, const Vector3& unitDirection, float reach, std::uint32_t mask,
                 const Transform* ignore)
            : origin(from),
              direction(unitDirection),
              maxDistance(reach),
              layerMask(mask),
              ignoreTree(ignore) {
            const btVector3 d = ToBt(unitDirection);
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] =
                    d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = reach;
        }

        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* c = object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
            if (!c || !c->isLive()) return true;
            if (!(layerMask & (1u << LayerOf(*c)))) return true;
            if (ignoreTree && c->transform().IsChildOf(*ignoreTree)) return true;
            float distance = 0;
            Vector3 normal;
            if (!c->Raycast(origin, direction, best ? bestDistance : maxDistance, distance, normal))
                return true;
            if (best && (distance > bestDistance ||
                         (distance == bestDistance && c->instanceId() > best->instanceId())))
                return true;
            best = c;
            bestDistance = distance;
            bestNormal = normal;
            return true;
        }

        Vector3 origin, direction;
        float maxDistance;
        std::uint32_t layerMask;
        const Transform* ignoreTree;
        Collider* best = nullptr;
        float bestDistance = 0;
        Vector3 bestNormal;
    };

    // Membership in Bullet's world. Colliders without a body are filed as static, asleep: Bullet
    // then neither pairs two of them nor refreshes their boxes each pass (Sync does, when they move).
    void File(Collider& c, bool withBody) {
        btCollisionObject& o = *c.object;
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        flags |= withBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        SetTriggerFlag(o, c.isTrigger);
        o.forceActivationState(withBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        const int group = withBody ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
        const int mask = withBody ? btBroadphaseProxy::AllFilter
                                  : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        world.addCollisionObject(&o, group, mask);
        c.filedWithBody = withBody;
    }

    static void SetTriggerFlag(btCollisionObject& o, bool trigger) {
        const int flags = o.getCollisionFlags();
        const int want = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                 : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (want != flags) o.setCollisionFlags(want);
    }

    // Copies every live collider's pose and size to Bullet. The pass also re-files colliders whose
    // body or trigger flag changed, and leaves the boxes of colliders with a body to Bullet, which
    // refreshes those itself. A query needs only poses, but all of them current: nothing says which
    // transforms were written since (about half the cost of a ray at the race's scale).
    // A query passes the layers it can see: colliders on other layers are left as they were.
    void SyncAll(bool forPass, std::uint32_t layerMask = ~0u) {
        for (Collider* c : colliders) {
            if (!forPass && !(layerMask & (1u << LayerOf(*c)))) continue;
            const Collider::SyncResult r = c->Sync();
            btCollisionObject& o = *c->object;
            if (r.reshaped)
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(),
                                                                          &dispatcher);
            if (!forPass) {
                if (r.moved || r.reshaped) world.updateSingleAabb(&o);
                continue;
            }
            c->passBody = c->attachedRigidbody();
            const bool withBody = c->passBody != nullptr;
            if (withBody != c->filedWithBody) {
                world.removeCollisionObject(&o);
                File(*c, withBody);
                continue;
            }
            SetTriggerFlag(o, c->isTrigger);
            if ((r.moved || r.reshaped) && !withBody) world.updateSingleAabb(&o);
        }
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
        t.pair.idA = a->instanceId();
        t.pair.idB = b->instanceId();
        t.pair.a = a;
        t.pair.b = b;
        t.pair.bodyA = t.bodyA;
        t.pair.bodyB = t.bodyB;
        t.pair.bodyIdA = t.bodyA ? t.bodyA->instanceId() : 0;
        t.pair.bodyIdB = t.bodyB ? t.bodyB->instanceId() : 0;
        t.pair.trigger = a->isTrigger || b->isTrigger;
        return t;
    }

    std::vector<Touch> Gather() {
        std::vector<Touch> out;
        for (const auto& [c0, c1] : triggerTouches) {
            if (!c0 || !c1 || c0 == c1) continue;
            bool flip = false;
            std::optional<Touch> t = MakeTouch(c0, c1, flip);
            if (!t) continue;
            // Trigger callbacks carry no contact; the midpoint stands in for the one the pair needs.
            const Vector3 mid = (c0->bounds().center + c1->bounds().center) * 0.5f;
            t->contacts.push_back({mid, mid, Vector3::zero(), 0});
            out.push_back(std::move(*t));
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
        std::sort(out.begin(), out.end(),
                  [](const Touch& x, const Touch& y) { return x.pair.key() < y.pair.key(); });
        // Compound shapes could give one pair several manifolds; merge them.
        std::vector<Touch> merged;
        for (Touch& t : out) {
            if (!merged.empty() && merged.back().pair.key() == t.pair.key()) {
                auto& into = merged.back().contacts;
                into.insert(into.end(), t.contacts.begin(), t.contacts.end());
            } else {
                merged.push_back(std::move(t));
            }
        }
        return merged;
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
            if (t.pair.trigger) continue;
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
            push(t.bodyA, t.bodyB, deepest.normal, t.pair.idB);
            push(t.bodyB, t.bodyA, -deepest.normal, t.pair.idA);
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

    static Pending ExitOf(const Pair& p) {
        return {Phase::Exit, p, {}, VelocityOf(p.bodyA.get()), VelocityOf(p.bodyB.get())};
    }

    static Pending EventOf(Phase phase, const Touch& t) {
        return {phase, t.pair, t.contacts, VelocityOf(t.bodyA), VelocityOf(t.bodyB)};
    }

    // Compares the pairs touching now with the last pass's and queues the callbacks.
    void Diff(std::vector<Touch>& touches) {
        std::vector<Pair> next;
        next.reserve(touches.size());
        std::vector<Pending> exits, enters, stays;
        size_t i = 0, j = 0;
        while (i < pairs.size() || j < touches.size()) {
            const bool oldOnly =
                j == touches.size() || (i < pairs.size() && pairs[i].key() < touches[j].pair.key());
            const bool newOnly = !oldOnly && (i == pairs.size() || touches[j].pair.key() < pairs[i].key());
            if (oldOnly) {
                if (pairs[i].announced) exits.push_back(ExitOf(pairs[i]));
                ++i;
                continue;
            }
            Touch& t = touches[j++];
            if (newOnly) {
                enters.push_back(EventOf(Phase::Enter, t));
            } else {
                const Pair& old = pairs[i++];
                if (old.SameKind(t.pair) && old.announced) {
                    t.pair.announced = true;
                    stays.push_back(EventOf(Phase::Stay, t));
                } else {
                    if (old.announced) exits.push_back(ExitOf(old));
                    enters.push_back(EventOf(Phase::Enter, t));
                }
            }
            next.push_back(t.pair);
        }
        pairs = std::move(next);
        for (auto* group : {&exits, &enters, &stays})
            for (Pending& p : *group) queue.push_back(std::move(p));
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
                queue.push_back(ExitOf(p));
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
        if (ev.phase != Phase::Exit) {
            Pair* current = Find(ev.pair);
            if (!current || !current->SameKind(ev.pair)) return;
            if (ev.phase == Phase::Enter) current->announced = true;
        }
        Collider* a = ev.pair.a.get();
        Collider* b = ev.pair.b.get();
        if (!a || !b) return;
        const std::vector<Weak<Behaviour>>& toA = Receivers(*a, ev.pair.bodyA.get());
        const std::vector<Weak<Behaviour>>& toB = Receivers(*b, ev.pair.bodyB.get());
        Call(ev, toA, true);
        Call(ev, toB, false);
    }

    static void Call(const Pending& ev, const std::vector<Weak<Behaviour>>& receivers, bool sideA) {
        const Weak<Collider>& otherRef = sideA ? ev.pair.b : ev.pair.a;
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
    state->world.setForceUpdateAllAabbs(false);
    // Pairs are looked for once per pass, tree against tree, instead of each time a box moves (every
    // box of a car moves every step, and a ray's sync moves them again), and a moving box is fattened
    // ahead along its motion, so most steps leave the tree as it was.
    state->broadphase.m_deferedcollide = true;
    state->broadphase.setVelocityPrediction(1.0f);
    state->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&state->sameBodyFilter);
    state->dispatcher.setNearCallback(&State::NearCallback);
    if (!Engine::Instance) return;
    for (const auto& go : Engine::Instance->objects())
        for (const auto& c : go->components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->componentActive)
                Register(*body);
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->wantsWorld()) Register(*col);
        }
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : state->colliders) {
        state->world.removeCollisionObject(c->object.get());
        c->world = nullptr;
    }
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
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world != this) return;
    const std::uint64_t id = collider.instanceId();
    state->EndPairs([id](const Pair& p) { return p.idA == id || p.idB == id; }, true);
    state->world.removeCollisionObject(collider.object.get());
    std::erase(state->colliders, &collider);
    collider.world = nullptr;
    state->Deliver();
}

void PhysicsWorld::Forget(Collider& collider) {
    if (collider.world != this) return;
    const std::uint64_t id = collider.instanceId();
    state->EndPairs([id](const Pair& p) { return p.idA == id || p.idB == id; }, false);
    state->world.removeCollisionObject(collider.object.get());
    std::erase(state->colliders, &collider);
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
    s.SyncAll(true);
    // Points left in a manifold from the last pass linger until they drift past Bullet's breaking
    // threshold, which delayed exits by several steps; every pass starts from none.
    for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i)
        s.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    s.triggerTouches.clear();
    State::detecting = &s;
    s.world.performDiscreteCollisionDetection();
    State::detecting = nullptr;
    std::vector<Touch> touches = s.Gather();
    s.PushOut(touches);
    s.Diff(touches);
    s.Deliver();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, const Transform* ignoreTree) {
    bool synced = false;
    return Cast(origin, direction, hit, maxDistance, layerMask, ignoreTree, synced);
}

std::pair<bool, bool> PhysicsWorld::RaycastPair(const Vector3& origin, const Vector3& first,
                                                RaycastHit& firstHit, const Vector3& second,
                                                RaycastHit& secondHit, float maxDistance,
                                                std::uint32_t layerMask, const Transform* ignoreTree) {
    // Nothing runs between the two casts, so the second read of the poses would find none moved:
    // each traffic car asks both ways every step, and the read was most of a ray's cost.
    bool synced = false;
    const bool a = Cast(origin, first, firstHit, maxDistance, layerMask, ignoreTree, synced);
    const bool b = Cast(origin, second, secondHit, maxDistance, layerMask, ignoreTree, synced);
    return {a, b};
}

bool PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        std::uint32_t layerMask, const Transform* ignoreTree, bool& synced) {
    State& s = *state;
    const float length = direction.magnitude();
    if (!Finite(origin) || !std::isfinite(length) || length < 1e-6f || std::isnan(maxDistance) ||
        maxDistance < 0) {
        if (!s.badRayReported)
            Log::Warning("physics",
                         "ray cast with a non-finite origin, a zero or non-finite direction or a "
                         "negative distance; it hits nothing");
        s.badRayReported = true;
        return false;
    }
    s.badRayReported = false;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const Vector3 unit = direction / length;
    if (!synced) s.SyncAll(false, layerMask);
    synced = true;
    State::RayQuery query(origin, unit, reach, layerMask, ignoreTree);
    s.broadphase.rayTest(ToBt(origin), ToBt(origin + unit * reach), query);
    if (!query.best) return false;
    hit.collider = query.best;
    hit.distance = query.bestDistance;
    hit.point = origin + unit * query.bestDistance;
    hit.normal = query.bestNormal;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Inspection

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Warning("physics", "IgnoreLayerCollision takes layers 0..31; ignored");
        return;
    }
    auto& m = state->sameBodyFilter.ignoredLayers;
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
    return (state->sameBodyFilter.ignoredLayers[layerA] >> layerB) & 1u;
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
