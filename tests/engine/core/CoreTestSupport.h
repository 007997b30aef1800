#pragma once
// Shared pieces of the engine core suites: a fresh engine per case with a journal the shared probe
// behaviour (tests/support/Probe.h) writes to, a system that journals the frame hooks, and the shared
// log capture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Probe.h"

namespace engine::core_test {

// With this frame length exactly one fixed step runs per frame.
inline constexpr float kStepFrame = 0.02f;

using testsupport::Journal;
using testsupport::LogCapture;
using testsupport::Probe;

class JournalSystem : public EngineSystem {
public:
    explicit JournalSystem(Journal& journal) : out(&journal) {}
    std::function<void()> onRender;

    void OnInput() override { out->push_back("system:OnInput"); }
    void OnFixedStep(float) override { out->push_back("system:OnFixedStep"); }
    void OnRender() override {
        out->push_back("system:OnRender");
        if (onRender) onRender();
    }
    void OnFrameEnd() override { out->push_back("system:OnFrameEnd"); }

private:
    Journal* out;
};

// Sets a flag when destroyed: a local of a timed routine shows when the routine's frame goes.
struct FrameGuard {
    explicit FrameGuard(bool& flag) : destroyed(&flag) {}
    ~FrameGuard() { *destroyed = true; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    bool* destroyed;
};

class EngineTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = kStepFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }

    GameObject* Spawn(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }

    Probe* AddProbe(GameObject* go, std::string label) {
        return go->AddComponent<Probe>(journal, std::move(label));
    }

    // Drains the journal, keeping only the entries whose callback is one of `callbacks` (all if empty).
    Journal Take(std::initializer_list<std::string_view> callbacks = {}) {
        Journal all = std::exchange(journal, {});
        if (callbacks.size() == 0) return all;
        Journal kept;
        for (const std::string& entry : all) {
            std::string_view callback = std::string_view(entry).substr(entry.find(':') + 1);
            for (std::string_view wanted : callbacks)
                if (callback == wanted) kept.push_back(entry);
        }
        return kept;
    }

    Journal journal;  // declared before the engine: the engine's teardown still writes to it
    Engine engine;
};

}  // namespace engine::core_test
