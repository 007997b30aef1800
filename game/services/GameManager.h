#pragma once
// The static facade the screens call at the moments that matter to the host: it records the coarse
// game state for the promotion display and hands continuations to the advert facade.

#include <string>

#include "game/core/GameR.h"

class GameManager {
public:
    static void SetPackage(const std::string& pn) { GameR::packageName = pn; }
    static void SetGameState(GameStateRyx gs) { GameR::gameState = gs; }
};
