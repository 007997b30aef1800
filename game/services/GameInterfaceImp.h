#pragma once
// The game's reward hook: in the garage a reward is coins; elsewhere (a race) it continues the run.

#include "game/services/GameInterface.h"

class GameInterfaceImp : public GameInterface {
public:
    void AddCoins(int coins) override;
};
