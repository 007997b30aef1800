#pragma once
// The applied promotion configuration: its version, the promoted games (one entry per package, in
// order of arrival) and where the row of promotion buttons goes in each display state.
//
// Positions are in units of an 800-pixel-wide reference screen; the display scales them.

#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/services/GameQz.h"

class GameQzManager {
public:
    int id = -1;  // the configuration's version, sent back in every request; -1: none applied yet
    std::vector<GameQz> gameQzS;
    engine::Vector2 menuShowPos{25, 25};   // menu state
    engine::Vector2 storeShowPos{0, 410};  // state none
    engine::Vector2 playShowPos{0, 410};   // playing, paused, game over
    engine::Vector2 exitShowPos{0, 410};   // exit state

    // Removes the entry with the same package (exact comparison), then appends `entry`. The list is
    // never cleared, so entries of an earlier configuration (the cache) stay for the process; a
    // replaced entry loses its picture and its full-screen count.
    void addGameQz(GameQz entry) {
        std::erase_if(gameQzS, [&](const GameQz& g) { return g.package == entry.package; });
        gameQzS.push_back(std::move(entry));
    }

    // Gives every entry, in list order, the picture decoded from its file in the game's file folder,
    // scaled by the display's scale (RyxAds::xScale, yScale). An entry whose file is missing,
    // unreadable or not a picture has none; the failure is logged and the others still load.
    void loadTextures();
};
