#pragma once
// Keeps the first object it sits on alive across scene loads; later copies destroy their objects.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class LoadLevelUnDestroy : public engine::Behaviour {
public:
    static engine::GameObject* Instance;

    void Awake() override;
    void OnDestroy() override;
};
