#pragma once
// "Start this race": the one place that chooses the car, the map and the mode the next race scene
// reads, the way the garage and the map screen choose them.
//
// Contract:
// - Apply sets CarManager's current car, MapManager's current map and that map's mode, and the race
//   controller's police flag (on exactly in mode One, the mode in which no traffic car changes
//   lanes). The other maps keep their own modes. It writes no saved data and loads no scene.
// - The managers must exist (start-up has run) and the numbers must name a car of the catalogue, a
//   map and a mode. Anything else is the caller's mistake: it stops the program with the reason.

#include "game/progress/Map.h"

struct RaceChoice {
    int car = 0;                      // car id, 0 .. GameData::kCarCount - 1
    int map = 0;                      // map id, 0 .. MapManager::kMapCount - 1
    Map::Type mode = Map::Type::One;  // scoring mode of the race

    // Whether the numbers are in the ranges of the records (the catalogue may hold fewer cars).
    static bool InRange(int car, int map, Map::Type mode);

    static void Apply(int car, int map, Map::Type mode);
    void Apply() const { Apply(car, map, mode); }
};
