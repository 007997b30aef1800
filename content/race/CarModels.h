#pragma once
// The eleven player car models (car 6 is the motorbike). Each is a template whose root carries the
// paintable body (PlayShare), the car controller with every part it drives, the engine sound, the
// body collider and rigid body, the front crash volume, the near-miss volume, the two side contact
// volumes, the four camera mounts with the camera carrier, and the rear-mirror camera.

#include <memory>

#include "engine/core/Template.h"

namespace content {

constexpr int kMotorbikeId = 6;

std::shared_ptr<engine::Template> CarModelTemplate(int id);

}  // namespace content
