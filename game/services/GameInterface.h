#pragma once
// The one-method hook through which advert rewards reach the game.

#include <memory>

class GameInterface {
public:
    static std::shared_ptr<GameInterface> gameInterface;

    virtual ~GameInterface() = default;
    virtual void AddCoins(int /*coins*/) {}

    static void SetInterface(std::shared_ptr<GameInterface> instance) { gameInterface = std::move(instance); }
};
