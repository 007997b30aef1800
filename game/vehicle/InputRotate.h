#pragma once
// A widget that spins a scene object when dragged across: the drag sets a spin speed that then
// eases back to rest. With the initial 30 degrees per second the object starts turning gently.
// Acts on the pointer events of its own widget only.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Vector3.h"

class InputRotate : public engine::Behaviour {
public:
    engine::GameObject* rotateObj = nullptr;  // spun about its own up axis; set in the scene, required
    float f = 1;                              // degrees per second of spin per canvas unit dragged
    float speed = 30;                         // degrees per second, eased toward 0 every frame
    bool up = false;                          // the finger has been lifted
    engine::Vector2 lastPos;                  // last pointer position, canvas units

    void Awake() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
};
