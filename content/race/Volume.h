#pragma once
// Trigger volumes of the race content: a box trigger on the volumes' layer, which no ray sees.

#include "engine/core/GameObject.h"

namespace content {

// A child of `parent` at `at` carrying a box trigger of `size` centred on it.
engine::GameObject* AddVolume(engine::GameObject& parent, const char* name, const engine::Vector3& at,
                              const engine::Vector3& size);

}  // namespace content
