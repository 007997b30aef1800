/*
 * Holds the shared reward hook, null until set and again after a static reset.
 */
#include "game/services/GameInterface.h"

#include "engine/core/StaticReset.h"

std::shared_ptr<GameInterface> GameInterface::gameInterface;

static engine::StaticReset resetGameInterface([] { GameInterface::gameInterface.reset(); });
