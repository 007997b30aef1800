#pragma once
// The one player record of the process. Created once by start-up; every write goes to the store at
// once. The record holds what the store last answered: another game on the same saved game may
// have changed the stored wallet since, which the next change of it reads back.
//
// Balances (coins, tickets) stay within 0 .. the top of the int range: adding saturates there, a
// stored negative balance reads as 0 with a warning. They and the best scores change through the
// store's atomic operations, so two games sharing one saved game each keep what they earn; the
// record then holds the store's answer.

#include "engine/core/Assert.h"
#include "game/progress/Player.h"

class PlayerManager {
public:
    static PlayerManager* Instance;
    // The live manager. Start-up creates it before any scene runs, so a missing one is a programmer
    // error (asserted), never a state to handle. Tests may set `Instance` to one of their own.
    static PlayerManager& Get() {
        CD_ASSERT(Instance, "PlayerManager is not created: the start scene's GameContext creates it");
        return *Instance;
    }

    PlayerManager();
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    Player player;

    // Wallet. The spending operations change nothing and return false when the stored balance is short.
    void AddCoins(int num);
    bool GetCoins(int num);
    void AddTickets(int num);
    bool GetTickets(int num);
    int Coins() const { return player.coins; }
    int Tickets() const { return player.tickets; }

    // Best scores: a write is kept only when it beats the current best.
    int Score0() const { return player.score0; }
    int Score1() const { return player.score1; }
    int Score2() const { return player.score2; }
    void Score0(int value);
    void Score1(int value);
    void Score2(int value);
    int MaxScore() const;

    // Purchases.
    bool RemoveAds() const { return player.removeAds; }
    void RemoveAds(bool value);
    bool Gift0() const { return player.gift0; }
    bool Gift1() const { return player.gift1; }
    bool Gift2() const { return player.gift2; }
    void Gift0(bool value);
    void Gift1(bool value);
    void Gift2(bool value);

private:
    void SetScore(int mode, int& field, int value);
};
