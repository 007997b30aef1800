/*
 * Defines the two process-wide values and registers a reset that restores the same defaults.
 */
#include "game/core/GameR.h"

#include "engine/core/StaticReset.h"

std::string GameR::packageName = "test";
GameStateRyx GameR::gameState = GameStateRyx::MENU;

static engine::StaticReset resetGameR([] {
    GameR::packageName = "test";
    GameR::gameState = GameStateRyx::MENU;
});
