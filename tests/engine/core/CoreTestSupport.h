#pragma once
// Shared pieces of the engine core suites: a fresh engine per case, a behaviour that writes every
// callback it receives to a shared journal, a system that does the same for the frame hooks, and a
// log capture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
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

namespace engine::core_test {

using Journal = std::vector<std::string>;

// With this frame length exactly one fixed step runs per frame.
inline constexpr float kStepFrame = 0.02f;

// Writes "label:Callback" for each callback, then runs the hook registered for that callback.
class Probe : public Behaviour {
public:
    Probe(Journal& journal, std::string label) : out(&journal), name(std::move(label)) {}

    std::map<std::string, std::function<void()>, std::less<>> on;

    void Note(std::string_view what) { out->push_back(name + ":" + std::string(what)); }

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
        if (auto it = on.find(what); it != on.end() && it->second) it->second();
    }

    Journal* out;
    std::string name;
};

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

// Collects the lines logged while it lives instead of printing them; puts the previous sink back.
class LogCapture {
public:
    LogCapture() {
        previous = Log::SetSink([this](const LogLine& line) { lines.push_back(line); });
    }
    ~LogCapture() { Log::SetSink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level) const {
        int n = 0;
        for (const LogLine& l : lines) n += l.level == level ? 1 : 0;
        return n;
    }

    std::vector<LogLine> lines;

private:
    Log::Sink previous;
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
