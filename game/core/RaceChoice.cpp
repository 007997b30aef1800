/*
 * Checks a car, map and mode together, then writes the choice into the three live managers. The
 * check comes before the first write, so a rejected choice leaves the previous one whole.
 */
#include "game/core/RaceChoice.h"

#include <string>

#include "engine/core/Assert.h"
#include "game/core/CarManager.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/progress/MapManager.h"

bool RaceChoice::InRange(int car, int map, Map::Type mode) {
    const int m = static_cast<int>(mode);
    return car >= 0 && car < GameData::kCarCount && map >= 0 && map < MapManager::kMapCount && m >= 0 &&
           m < Map::kTypeCount;
}

void RaceChoice::Apply(int car, int map, Map::Type mode) {
    CarManager& cars = CarManager::Get();
    MapManager& maps = MapManager::Get();
    GameMgr& race = GameMgr::Get();
    // InRange knows only the fixed counts, so the loaded catalogue is checked too: with 10 cars
    // loaded, id 10 fails here even if kCarCount is larger.
    CD_ASSERT(InRange(car, map, mode) && car < static_cast<int>(cars.cars.size()),
              "RaceChoice::Apply: car " + std::to_string(car) + ", map " + std::to_string(map) + ", mode " +
                  std::to_string(static_cast<int>(mode)) + " is no race: the catalogue holds " +
                  std::to_string(cars.cars.size()) + " cars, there are " +
                  std::to_string(MapManager::kMapCount) + " maps and " + std::to_string(Map::kTypeCount) +
                  " modes");

    cars.currentCar = cars.cars[static_cast<size_t>(car)].get();
    maps.currentMap = maps.mapList[static_cast<size_t>(map)].get();
    // The mode is stored in the map's own record, so currentMap must already point at the new map.
    maps.currentMap->type = mode;
    race.police = mode == Map::Type::One;
}
