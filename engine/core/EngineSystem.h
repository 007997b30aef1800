#pragma once
// A subsystem plugged into the frame loop (physics, widgets, audio, rendering). The engine calls
// each hook at its place in the frame, systems in the order they were added.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // The input phase, before the fixed steps.
    virtual void OnInput() {}
    // Once per fixed step, after every FixedUpdate: one physics pass and its callbacks.
    virtual void OnFixedStep(float /*stepSeconds*/) {}
    // After LateUpdate.
    virtual void OnRender() {}
    // After the frame's deferred work (destroys, scene load).
    virtual void OnFrameEnd() {}
};

}  // namespace engine
