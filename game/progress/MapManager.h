#pragma once
// The three maps and the one chosen for the next race. Every map is unlocked at start-up (nothing
// sets a lock back), so the saved flags all read "false" after the first start.

#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "game/progress/Map.h"

class MapManager {
public:
    static MapManager* Instance;
    // The live manager. Start-up creates it before any scene runs, so a missing one is a programmer
    // error (asserted), never a state to handle. Tests may set `Instance` to one of their own.
    static MapManager& Get() {
        CD_ASSERT(Instance, "MapManager is not created: the start scene's GameContext creates it");
        return *Instance;
    }
    static constexpr int kMapCount = 3;

    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    std::vector<std::unique_ptr<Map>> mapList;  // ids 0, 1, 2 in order
    Map* currentMap = nullptr;                  // chosen for the next race; map 0 at start
};
