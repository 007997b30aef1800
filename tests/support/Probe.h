#pragma once
// Header-only test support (tests/support/): include it from any suite; it needs only engine_core.
//
// A behaviour that shows when the engine calls it and lets a test act at that moment. For each
// lifecycle callback (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy)
// it first writes "label:Callback" to its journal, when it was given one, then runs the hook set for
// that callback, if any. It runs in creation order with the other behaviours, so a hook sees the
// world exactly where the frame order puts it.
//
//     Probe* p = go->AddComponent<Probe>(journal, "A");   // journals "A:Awake", "A:Update", ...
//     p->on["Update"] = [] { SceneManager::LoadScene("B"); };
//     Probe* q = go->AddComponent<Probe>();               // no journal: hooks only
//     q->on["FixedUpdate"] = [&] { row->SpawnCar(); };
//
// Hooks may do whatever a behaviour may in that callback (create, destroy, request a load). A hook
// name that is no callback above fails the test where it is set, so a misspelt hook cannot leave a
// case passing without ever running.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

namespace testsupport {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
public:
    // The callbacks a probe journals and can hook, in the names the hooks are set by.
    static constexpr std::array<std::string_view, 8> kCallbacks{
        "Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"};

    // Hooks by callback name.
    class Hooks {
    public:
        std::function<void()>& operator[](std::string_view callback) {
            if (std::find(kCallbacks.begin(), kCallbacks.end(), callback) == kCallbacks.end())
                ADD_FAILURE() << "Probe has no callback \"" << callback << "\" to hook";
            return byName[std::string(callback)];
        }
        void Run(std::string_view callback) const {
            if (auto it = byName.find(callback); it != byName.end() && it->second) it->second();
        }

    private:
        std::map<std::string, std::function<void()>, std::less<>> byName;
    };

    Probe() = default;
    Probe(Journal& journal, std::string label) : out(&journal), name(std::move(label)) {}

    Hooks on;

    // Writes "label:what" to the journal (tests mark moments of their own between callbacks).
    // Without a journal it writes nothing.
    void Note(std::string_view what) {
        if (out) out->push_back(name + ":" + std::string(what));
    }

    void Awake() override { Fire("Awake"); }
    void OnEnable() override { Fire("OnEnable"); }
    void Start() override { Fire("Start"); }
    void FixedUpdate() override { Fire("FixedUpdate"); }
    void Update() override { Fire("Update"); }
    void LateUpdate() override { Fire("LateUpdate"); }
    void OnDisable() override { Fire("OnDisable"); }
    void OnDestroy() override { Fire("OnDestroy"); }

private:
    void Fire(std::string_view what) {
        Note(what);
        on.Run(what);
    }

    Journal* out = nullptr;  // borrowed: the test's journal outlives the engine that calls the probe
    std::string name;
};

}  // namespace testsupport
