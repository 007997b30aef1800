#pragma once
// Traffic car templates (eight types, so the pool's two copies of each cover the cap of 15) and the
// police car, registered as the resource "PoliceCar".

#include <memory>
#include <vector>

#include "engine/core/Template.h"

namespace content {

constexpr int kTrafficTypeCount = 8;

std::vector<std::shared_ptr<engine::Template>> TrafficTemplates();
std::shared_ptr<engine::Template> PoliceCarTemplate();

}  // namespace content
