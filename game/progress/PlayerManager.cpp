#include "game/progress/PlayerManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/progress/PrefsStore.h"

PlayerManager* PlayerManager::Instance = nullptr;

namespace {

constexpr int kStartCoins = 1000;
constexpr int kStartTickets = 10;

// The balance the store holds now. A negative one (an older build let the wallet wrap round) is
// worth nothing rather than a debt.
int Balance(const char* key, int startValue) {
    return std::max(PrefsStore::GetInt(key, startValue), 0);
}

// Balance, saying once at start-up when the stored value had to be read as 0.
int ReadBalance(const char* key, int startValue) {
    if (const int stored = PrefsStore::GetInt(key, startValue); stored < 0) {
        engine::Log::Warning("progress", std::string("'") + key + "' holds " + std::to_string(stored) +
                                             "; a balance cannot be negative, so it counts as 0");
    }
    return Balance(key, startValue);
}

}  // namespace

PlayerManager::PlayerManager() {
    Instance = this;
    player.coins = ReadBalance(Player::STR_COINS, kStartCoins);
    player.tickets = ReadBalance(Player::STR_TICKETS, kStartTickets);
    player.score0 = PrefsStore::GetInt(Key(Player::STR_TYPESCORE, 0), 0);
    player.score1 = PrefsStore::GetInt(Key(Player::STR_TYPESCORE, 1), 0);
    player.score2 = PrefsStore::GetInt(Key(Player::STR_TYPESCORE, 2), 0);
    player.gift0 = PrefsStore::GetBool(Player::STR_GIFT0, false);
    player.gift1 = PrefsStore::GetBool(Player::STR_GIFT1, false);
    player.gift2 = PrefsStore::GetBool(Player::STR_GIFT2, false);
    player.removeAds = PrefsStore::GetBool(Player::STR_REMOVE_ADS, false);
}

PlayerManager::~PlayerManager() {
    if (Instance == this) Instance = nullptr;
}

// The wallet changes in the store itself, never by writing this record's copy back: another game on
// the same saved data may have paid or spent since this one read it. Each change is durable when the
// store returns, so no separate save follows.
void PlayerManager::AddCoins(int num) {
    player.coins = PrefsStore::AddInt(Player::STR_COINS, num, kStartCoins);
}

bool PlayerManager::GetCoins(int num) {
    const bool spent = PrefsStore::TakeInt(Player::STR_COINS, num, kStartCoins);
    player.coins = Balance(Player::STR_COINS, kStartCoins);
    return spent;
}

void PlayerManager::AddTickets(int num) {
    player.tickets = PrefsStore::AddInt(Player::STR_TICKETS, num, kStartTickets);
}

bool PlayerManager::GetTickets(int num) {
    const bool spent = PrefsStore::TakeInt(Player::STR_TICKETS, num, kStartTickets);
    player.tickets = Balance(Player::STR_TICKETS, kStartTickets);
    return spent;
}

void PlayerManager::SetScore(int mode, int& field, int value) {
    if (value <= field) return;
    field = PrefsStore::RaiseInt(Key(Player::STR_TYPESCORE, mode), value, 0);
}

void PlayerManager::Score0(int value) {
    SetScore(0, player.score0, value);
}
void PlayerManager::Score1(int value) {
    SetScore(1, player.score1, value);
}
void PlayerManager::Score2(int value) {
    SetScore(2, player.score2, value);
}

int PlayerManager::MaxScore() const {
    return std::max({player.score0, player.score1, player.score2});
}

void PlayerManager::RemoveAds(bool value) {
    player.removeAds = value;
    PrefsStore::SetBool(Player::STR_REMOVE_ADS, value);
}
void PlayerManager::Gift0(bool value) {
    player.gift0 = value;
    PrefsStore::SetBool(Player::STR_GIFT0, value);
}
void PlayerManager::Gift1(bool value) {
    player.gift1 = value;
    PrefsStore::SetBool(Player::STR_GIFT1, value);
}
void PlayerManager::Gift2(bool value) {
    player.gift2 = value;
    PrefsStore::SetBool(Player::STR_GIFT2, value);
}
