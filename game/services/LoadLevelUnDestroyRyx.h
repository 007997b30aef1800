#pragma once
// Keeps the promotion display's object alive across scene loads: the first object it sits on is kept
// and remembered; a later copy (the start scene loaded again) destroys its own object at creation,
// before any of that object's behaviours start, so the process keeps one display and one request.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class LoadLevelUnDestroyRyx : public engine::Behaviour {
public:
    static engine::GameObject* Instance;  // the kept object; null before the first and after it goes

    void Awake() override;
    void OnDestroy() override;
};
