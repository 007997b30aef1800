#pragma once
// The three maps and the one chosen for the next race. Every map is unlocked at start-up (nothing
// sets a lock back), so the saved flags all read "false" after the first start.

#include <memory>
#include <vector>

#include "game/progress/Map.h"

class MapManager {
public:
    static MapManager* Instance;
    static constexpr int kMapCount = 3;

    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    std::vector<std::unique_ptr<Map>> mapList;  // ids 0, 1, 2 in order
    Map* currentMap = nullptr;                  // chosen for the next race; map 0 at start
};
