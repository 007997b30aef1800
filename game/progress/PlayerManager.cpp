#include "game/progress/PlayerManager.h"

#include <algorithm>

#include "game/progress/PrefsStore.h"

PlayerManager* PlayerManager::Instance = nullptr;

PlayerManager::PlayerManager() {
    Instance = this;
    player.coins = PrefsStore::GetInt(Player::STR_COINS, 1000);
    player.tickets = PrefsStore::GetInt(Player::STR_TICKETS, 10);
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

void PlayerManager::AddCoins(int num) {
    player.coins += num;
    PrefsStore::SetInt(Player::STR_COINS, player.coins);
    PrefsStore::Flush();
}

bool PlayerManager::GetCoins(int num) {
    if (player.coins < num) return false;
    player.coins -= num;
    PrefsStore::SetInt(Player::STR_COINS, player.coins);
    PrefsStore::Flush();
    return true;
}

void PlayerManager::AddTickets(int num) {
    player.tickets += num;
    PrefsStore::SetInt(Player::STR_TICKETS, player.tickets);
}

bool PlayerManager::GetTickets(int num) {
    if (player.tickets < num) return false;
    player.tickets -= num;
    PrefsStore::SetInt(Player::STR_TICKETS, player.tickets);
    return true;
}

void PlayerManager::SetScore(int mode, int& field, int value) {
    if (value <= field) return;
    field = value;
    PrefsStore::SetInt(Key(Player::STR_TYPESCORE, mode), value);
}

void PlayerManager::Score0(int value) { SetScore(0, player.score0, value); }
void PlayerManager::Score1(int value) { SetScore(1, player.score1, value); }
void PlayerManager::Score2(int value) { SetScore(2, player.score2, value); }

int PlayerManager::MaxScore() const { return std::max({player.score0, player.score1, player.score2}); }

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
