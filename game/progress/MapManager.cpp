/*
 * Builds the maps in id order, clearing each lock in memory and in the store, and selects the
 * first.
 */
#include "game/progress/MapManager.h"

MapManager* MapManager::Instance = nullptr;

MapManager::MapManager() {
    Instance = this;
    for (int id = 0; id < kMapCount; ++id) {
        auto map = std::make_unique<Map>(id);
        map->Locked(false);
        mapList.push_back(std::move(map));
    }
    currentMap = mapList.front().get();
}

MapManager::~MapManager() {
    if (Instance == this) Instance = nullptr;
}
