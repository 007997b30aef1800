#pragma once
// A component the engine calls at fixed moments. The callback contract:
//
// - `Awake` once, when the object is first active in the hierarchy (after the whole scene or
//   template it belongs to has been built and wired); then `OnEnable` whenever it becomes active
//   and enabled, `OnDisable` when it stops being so.
// - `Start` once, before its first `FixedUpdate` or `Update`.
// - `FixedUpdate` every fixed step; trigger and contact callbacks right after the step's physics
//   pass; `Update` every frame; `LateUpdate` after all updates.
// - `OnDestroy` when the object is freed at the end of the frame it was destroyed in (only for
//   behaviours that were awoken).
// Only active, enabled behaviours are called. Callbacks may create and destroy objects and request
// scene loads: destroying and loading wait for the end of the frame, so no list being walked changes.
// Timed routines belong to their behaviour and end when its object is deactivated or destroyed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    // Awoken, enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return live; }
    // Its Start has run.
    bool isStarted() const { return started; }

    // Timed routines (run on the main thread, in game time).
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();
    bool IsRoutineRunning(const std::string& name) const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics: `other` is the collider on the other side.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Widget pointer events, delivered to behaviours on the widget that was hit.
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnSelect(const PointerEventData& /*e*/) {}
    virtual void OnUpdateSelected(const PointerEventData& /*e*/) {}

    // The immediate interface pass, once a frame after every LateUpdate (engine/ui/GUI.h): pictures
    // and press areas are asked for here and nowhere else. The rules of the other callbacks hold.
    virtual void OnGUI() {}

private:
    friend class Engine;
    friend class GameObject;
    void Activate();
    void Deactivate();
    void SetLive(bool value);

    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool live = false;
};

}  // namespace engine
