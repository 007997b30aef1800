#pragma once
// The car models and traffic templates the start scene hands to the game.

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "game/core/PlayShare.h"

namespace content {

// New templates on every call: one per car id of the catalogue (GameData::kCarCount; car 6 is the
// motorbike). The start scene wires them
// into its GameContext, which keeps them for the rest of the process.
std::vector<engine::Prefab<PlayShare>> CarModels();

}  // namespace content
