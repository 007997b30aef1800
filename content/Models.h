#pragma once
// The car models and traffic templates. The models here are simple stand-ins with the parts the
// catalogue reads (a paintable body); the race and the window fill in the rest.

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "game/core/PlayShare.h"

namespace content {

constexpr int kCarModelCount = 11;
constexpr int kTrafficTemplateCount = 8;

// New templates on every call: one per car id, and the traffic types. The start scene wires
// them into its GameContext, which keeps them for the rest of the process.
std::vector<engine::Prefab<PlayShare>> CarModels();
std::vector<std::shared_ptr<engine::Template>> TrafficTemplates();

}  // namespace content
