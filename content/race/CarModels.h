#pragma once
// The player car models, one per car id of the catalogue (car 6 is the motorbike). Each is a
// template whose root carries the paintable body (PlayShare), the car controller with every part it
// drives, the engine sound, the body collider and rigid body, the front crash volume, the near-miss
// volume, the two side contact volumes, the four camera mounts with the camera carrier, and the
// rear-mirror camera.

#include <memory>

#include "engine/core/Template.h"

namespace content {

constexpr int kMotorbikeId = 6;

// `id`: 0 .. GameData::kCarCount - 1.
std::shared_ptr<engine::Template> CarModelTemplate(int id);

}  // namespace content
