// Choosing the next race: the car, the map and its mode, the police flag, and nothing saved.

#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/core/RaceChoice.h"
#include "game/progress/MapManager.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/game/GameFixture.h"

namespace {

// Adds to GameFixture a lookup of a map by its number, which is its position in mapList. The cases
// make a choice through RaceChoice or the start scene, then read the car, the map and the police
// flag back from the managers.
class RaceChoiceTest : public GameFixture {
protected:
    static Map& MapAt(int id) { return *MapManager::Get().mapList[static_cast<size_t>(id)]; }
};

TEST_F(RaceChoiceTest, SetsTheCarTheMapAndItsModeAndPoliceOnlyInModeOne) {
    StartGame();
    const struct {
        int car, map;
        Map::Type mode;
        bool police;
    } rows[] = {
        {0, 0, Map::Type::One, true}, {3, 2, Map::Type::Timer, false}, {10, 1, Map::Type::Two, false},
        {6, 0, Map::Type::No, false},  // the motorbike; and the flag goes off again after mode One
        {1, 1, Map::Type::One, true},
    };
    // The rows run in one game with no reset between them, so the police flag must be switched off
    // as well as on: the first row sets it and the second has to clear it.
    for (const auto& r : rows) {
        RaceChoice::Apply(r.car, r.map, r.mode);
        EXPECT_EQ(CarManager::Get().currentCar->id, r.car);
        EXPECT_EQ(MapManager::Get().currentMap, &MapAt(r.map));
        EXPECT_EQ(MapAt(r.map).type, r.mode);
        EXPECT_EQ(GameMgr::Get().police, r.police) << "car " << r.car << ", map " << r.map;
    }
    // Each map keeps the mode it was last raced in.
    EXPECT_EQ(MapAt(0).type, Map::Type::No);
    // Map 2 is chosen in the second row alone, so its Timer mode has to survive three later
    // choices of other maps.
    EXPECT_EQ(MapAt(2).type, Map::Type::Timer);
}

TEST_F(RaceChoiceTest, WritesNoSavedData) {
    engine::storage_test::ScratchDir dir;
    const auto file = dir.path() / engine::KeyValueStore::kFileName;
    engine::PlayerPrefs::Install(engine::KeyValueStore::Open(file));
    StartGame();
    engine::storage_test::RawDatabase db(file);
    auto rows = [&db] { return db.First("SELECT group_concat(key || '=' || quote(value), ' ') FROM kv"); };
    const std::string before = rows();
    // An empty table would equal itself afterwards and prove nothing, so the snapshot must first
    // hold a known key.
    ASSERT_NE(before.find("STR_MAPLOCKED2='false'"), std::string::npos) << before;  // start-up has written

    RaceChoice::Apply(5, 2, Map::Type::Timer);
    EXPECT_EQ(rows(), before);
}

TEST_F(RaceChoiceTest, ANumberOutsideTheRecordsStopsWithTheReason) {
    StartGame();
    // Each row breaks one limit: cars 11 and -1, map 3, then mode 4.
    const struct { int car, map, mode; } rows[] = {{11, 0, 0}, {-1, 0, 0}, {0, 3, 0}, {0, 0, 4}};
    for (const auto& r : rows)
        EXPECT_DEATH(RaceChoice::Apply(r.car, r.map, static_cast<Map::Type>(r.mode)),
                     "RaceChoice::Apply: car " + std::to_string(r.car) + ", map " + std::to_string(r.map) +
                         ", mode " + std::to_string(r.mode) + " is no race: the catalogue holds 11 cars");
}

TEST_F(RaceChoiceTest, TheStartSceneOpensTheChosenRaceThroughIt) {
    // The order here is map, mode, car, while Apply takes car, map, mode: this asks for car 6 on
    // map 1 in mode One.
    content::SetRaceChoice(1, 0, 6);
    StartGame();
    // Cleared by hand, so the true flag expected below has to come from the frame that follows.
    GameMgr::Get().police = false;
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Play1");
    EXPECT_EQ(CarManager::Get().currentCar->id, 6);
    EXPECT_EQ(MapManager::Get().currentMap->type, Map::Type::One);
    EXPECT_TRUE(GameMgr::Get().police);

    EXPECT_DEATH(content::SetRaceChoice(3, 0, 0),
                 "content::SetRaceChoice: map 3, mode 0, car 0 is out of range");
}

}  // namespace
