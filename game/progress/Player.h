#pragma once
// The player's own record: the wallet, the best score of each scored mode, the gift packs and the
// ad removal. Held by PlayerManager, which writes every change through to the store.

struct Player {
    static constexpr const char* STR_COINS = "STR_COINS";
    static constexpr const char* STR_TICKETS = "STR_TICKETS";
    static constexpr const char* STR_TYPESCORE = "STR_TYPESCORE";  // + mode 0..2
    static constexpr const char* STR_GIFT0 = "STR_GIFT0";
    static constexpr const char* STR_GIFT1 = "STR_GIFT1";
    static constexpr const char* STR_GIFT2 = "STR_GIFT2";
    static constexpr const char* STR_REMOVE_ADS = "STR_REMOVE_ADS";

    int coins = 1000;    // soft currency
    int tickets = 10;    // hard currency, shown to the player as diamonds
    int score0 = 0;      // best score in mode One
    int score1 = 0;      // best score in mode Two
    int score2 = 0;      // best score in mode Timer
    bool gift0 = false;  // first gift pack bought
    bool gift1 = false;
    bool gift2 = false;
    bool removeAds = false;
};
