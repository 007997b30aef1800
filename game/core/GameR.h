#pragma once
// Process-wide values the host services read: the package identifier and the coarse game state.

#include <string>

enum class GameStateRyx { NONE = 0, MENU = 1, EXIT = 2, PAUSE = 3, GAMEPLAY = 4, GAMEOVER = 5 };

struct GameR {
    // "test" means "not set"; start-up replaces it with the game's identifier.
    static std::string packageName;
    // Written only through GameManager.
    static GameStateRyx gameState;
};
