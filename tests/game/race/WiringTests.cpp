// A race scene built without a field it must wire stops at once, naming the field and the fix,
// instead of failing later in the race.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/GamePlay.h"
#include "game/core/UIGameStart.h"
#include "game/progress/MapManager.h"
#include "game/world/PoliceCar.h"
#include "game/world/SpawnParent.h"
#include "game/world/SpawnTime.h"
#include "game/world/TriggerNextRoad.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::GameObject;

// What GamePlay needs, all wired; a case then takes one piece away.
struct GamePlayParts {
    GamePlay* play = nullptr;
    PoliceCar* scenePolice = nullptr;
};

// Wires one lane marker and no police car, which is enough for GamePlay, so clearing roadWay
// leaves it with neither. The returned pointers lead to the scene's own objects, so a case can
// break the wiring through them before the build scope closes.
GamePlayParts WiredGamePlay() {
    GamePlayParts p;
    p.play = GameObject::Create("GamePlay")->AddComponent<GamePlay>();
    p.play->spawnParent = GameObject::Create("SpawnParent")->AddComponent<SpawnParent>();
    p.play->CameraFollow3 = &GameObject::Create("CameraFollow3")->transform();
    p.play->roads = &GameObject::Create("PoliceLanes")->transform();
    p.play->roadWay = {&GameObject::Create("Lane0", p.play->roads)->transform()};
    return p;
}

struct WiringCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void()> build;  // inside a build scope: the objects awake when it closes
    const char* fatal;            // what the stop says
};

class WiringTest : public GameFixture, public ::testing::WithParamInterface<WiringCase> {};

TEST_P(WiringTest, AMissingFieldStopsWhenTheSceneAwakes) {
    StartGame();  // the managers the behaviours read
    MapManager::Instance->currentMap->type = Map::Type::Timer;
    const WiringCase& c = GetParam();
    // The statement runs in a child process, so the stop does not end the test run. The inner
    // block closes the build scope first, which wakes the objects, and only then is a frame run.
    // The expected text is matched against the error output as a regular expression, so a dot in
    // it fits any character.
    EXPECT_DEATH(
        {
            {
                engine::BuildScope scope;
                c.build();
            }
            Frames(1);
        },
        c.fatal);
}

// Each row lacks one piece and expects the message for that piece, so a stop over a different
// field fails the row.
INSTANTIATE_TEST_SUITE_P(
    RaceScene, WiringTest,
    ::testing::Values(
        WiringCase{"GamePlayWithoutItsSpawnerRow", [] { WiredGamePlay().play->spawnParent = nullptr; },
                   "GamePlay.spawnParent is not wired: give it the scene's SpawnParent"},
        WiringCase{"GamePlayWithoutItsCameraMount", [] { WiredGamePlay().play->CameraFollow3 = nullptr; },
                   "GamePlay.CameraFollow3 is not wired"},
        WiringCase{"GamePlayWithNeitherPoliceNorLanes", [] { WiredGamePlay().play->roadWay.clear(); },
                   "GamePlay has neither a police car nor the lane markers"},
        WiringCase{"AScenePoliceCarWithoutLanes",
                   [] {
                       // The lanes wired here belong to GamePlay. A police car placed in the scene
                       // needs markers of its own, so this must stop although roadWay is filled.
                       GamePlay* play = WiredGamePlay().play;
                       play->policeCar = GameObject::Create("ScenePolice")->AddComponent<PoliceCar>();
                   },
                   "the scene's PoliceCar has no lane markers"},
        WiringCase{"ACountdownWithoutItsSecondObject",
                   [] {
                       // Its first and third objects are given, so the gap in the middle is the
                       // only thing left to report.
                       auto* countdown = GameObject::Create("Countdown")->AddComponent<UIGameStart>();
                       countdown->g1 = GameObject::Create("g1");
                       countdown->g3 = GameObject::Create("g3");
                   },
                   "UIGameStart.g2 is not wired"},
        WiringCase{"ARoadTriggerWithoutARoadLoop",
                   [] { GameObject::Create("NextRoad")->AddComponent<TriggerNextRoad>(); },
                   "TriggerNextRoad \"NextRoad\" has no road loop"},
        WiringCase{"ATimePickupSpawnerWithoutItsPickup",
                   [] { GameObject::Create("SpawnTime")->AddComponent<SpawnTime>()->SetEnabled(false); },
                   "SpawnTime.addTime is not wired"}),
    [](const ::testing::TestParamInfo<WiringCase>& row) { return std::string(row.param.name); });

}  // namespace
