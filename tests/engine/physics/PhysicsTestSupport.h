#pragma once
// Shared pieces of the physics suites: a fresh engine with a physics world per case, helpers that
// build boxes, a behaviour that records every physics callback with the fixed step it came in, and
// the shared log capture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/LogCapture.h"

namespace engine::physics_test {

using testsupport::LogCapture;

// With this frame length exactly one fixed step runs per frame.
inline constexpr float kStepFrame = 0.02f;

struct Call {
    int step = 0;          // the fixed step it came in; 0 before the first
    std::string receiver;  // the probe's label
    std::string what;      // "TriggerEnter", "CollisionExit", ...
    std::string other;     // name of the other collider's object

    bool operator==(const Call&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Call& c) {
        return os << "{" << c.step << " " << c.receiver << " " << c.what << " " << c.other << "}";
    }
};
using CallLog = std::vector<Call>;

// Records each physics callback, then runs `onCall` (tests act from inside a callback with it).
class PhysicsProbe : public Behaviour {
public:
    PhysicsProbe(CallLog& log, const int& step, std::string label)
        : out(&log), stepNow(&step), name(std::move(label)) {}

    std::function<void(const Call&)> onCall;
    std::vector<Collision> collisions;  // every Collision received, in order

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { NoteCollision("CollisionExit", c); }

private:
    void NoteCollision(const char* what, const Collision& c) {
        collisions.push_back(c);
        Note(what, *c.collider);
    }
    void Note(const char* what, Collider& other) {
        Call call{*stepNow, name, what, other.gameObject().name};
        out->push_back(call);
        if (onCall) onCall(call);
    }

    CallLog* out;
    const int* stepNow;
    std::string name;
};

// Names each case of a parameterised suite after its `name` field.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& i) const {
        return i.param.name;
    }
};

// Prints a case of a parameterised suite by its name, instead of its bytes, when it fails.
template <class P>
requires requires(const P& p) {
    p.name;
}
void PrintTo(const P& p, std::ostream* os) {
    *os << p.name;
}

enum class Body { None, Kinematic, Dynamic };

struct BoxSetup {
    Vector3 position;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    Body body = Body::None;
    bool trigger = false;
};

// A scene under test. Members are declared so that the log outlives the engine, whose teardown
// still delivers exits to the probes.
class PhysicsScene {
public:
    PhysicsScene() { world = engine.AddSystem(std::make_unique<PhysicsWorld>()); }

    GameObject* Box(const std::string& name, const BoxSetup& setup, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(setup.position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = setup.halfExtents * 2.0f;
        box->isTrigger = setup.trigger;
        if (setup.body != Body::None)
            go->AddComponent<Rigidbody>()->isKinematic = setup.body == Body::Kinematic;
        return go;
    }

    PhysicsProbe* Watch(GameObject* go, const std::string& label = {}) {
        return go->AddComponent<PhysicsProbe>(calls, step, label.empty() ? go->name : label);
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++step;
            engine.Frame(kStepFrame);
        }
    }

    // The calls received by `receiver`, in order.
    CallLog CallsOf(const std::string& receiver) const {
        CallLog out;
        for (const Call& c : calls)
            if (c.receiver == receiver) out.push_back(c);
        return out;
    }

    CallLog calls;
    int step = 0;
    Engine engine;
    PhysicsWorld* world = nullptr;
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {};

}  // namespace engine::physics_test
