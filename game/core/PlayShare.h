#pragma once
// Sits on the root of every car model: the body material the garage paints.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Material.h"

class PlayShare : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> bodyMaterial;  // the paintable body; "_DiffuseColor" is its paint
};
