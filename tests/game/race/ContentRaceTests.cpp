// The content's own race scenes with the race controller: set-up, countdown, driving, pause and a
// crash, as the game runs them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/core/GamePlay.h"
#include "game/core/GameR.h"
#include "game/core/PlayShare.h"
#include "game/progress/MapManager.h"
#include "game/services/GameManager.h"
#include "game/services/U3dCall.h"
#include "game/ui/GameInfoView.h"
#include "game/ui/GameView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/OverView.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/PoliceCar.h"
#include "game/world/PoolW.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

// Runs the content's own scenes through the engine and checks the race from set-up through
// driving, pausing and crashing. Where a test picks a map, car or mode, it does so before the Play
// scene loads, because the load turns those choices into a run. The race's own Instance pointers
// are read only after that load. Time moves only when a test steps it with Frame or Seconds, so
// the countdown and the freeze after a crash are reached by stepping past them.
TEST_F(ContentRaceTest, EveryMapSetsUpARunThatCountsDownAndDrives) {
    for (int map = 0; map < MapManager::kMapCount; ++map) {
        SCOPED_TRACE(map);
        MapManager::Instance->currentMap = MapManager::Instance->mapList[static_cast<size_t>(map)].get();
        MapManager::Instance->currentMap->type = Map::Type::No;  // traffic never ends the run
        ASSERT_TRUE(engine->LoadSceneNow("Play" + std::to_string(map)));
        // A zero-length frame lets the scene set itself up without using any of the countdown.
        engine->Frame(0);
        EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEPLAY);
        GameMgr& gm = *GameMgr::Instance;
        // Pointers dereferenced further down are asserted, which ends the whole test at the first
        // map lacking one. The views are only compared with null, so a missing one is reported and
        // the checks go on.
        ASSERT_NE(gm.lineCarControl, nullptr);
        ASSERT_NE(GamePlay::Instance, nullptr);
        ASSERT_NE(GamePlay::Instance->policeCar, nullptr);
        EXPECT_FALSE(GamePlay::Instance->policeCar->gameObject().activeSelf());
        EXPECT_EQ(gm.cameraParent.size(), 4u);
        // The size alone would also pass with empty handles, so each mount is tested as well.
        for (const engine::Weak<engine::Transform>& mount : gm.cameraParent) EXPECT_TRUE(mount);
        ASSERT_NE(PoolW::Instance, nullptr);
        EXPECT_FALSE(PoolW::Instance->caraiNoActive.empty());
        EXPECT_NE(GameView::Instance, nullptr);
        EXPECT_NE(GameInfoView::Instance, nullptr);
        EXPECT_NE(PauseView::Instance, nullptr);
        EXPECT_NE(OverView::Instance, nullptr);

        // Runs past the countdown; the throttle is pressed only once start confirms that the run
        // has begun.
        Seconds(3.1f);
        ASSERT_TRUE(gm.start);
        InputSystem::Instance->Accel(true);
        Seconds(10);
        EXPECT_GT(gm.currentSpeed, 28.5f);
        EXPECT_GT(gm.distance, 0);
        EXPECT_FALSE(gm.over);
    }
}

// The paint the player bought is the paint of the car in the race, on every part drawn with the
// model's body material, whichever model and whatever colour the model was built with.
TEST_F(ContentRaceTest, TheRaceCarWearsThePaintThePlayerBought) {
    // Two models with two different paints, so a colour fixed in the models cannot satisfy both
    // rows.
    const struct {
        int car;
        engine::Color paint;
    } cases[] = {{0, engine::Color(0.1f, 0.8f, 0.2f, 1)}, {6, engine::Color(0.9f, 0.9f, 0.1f, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        CarManager& cars = CarManager::Get();
        cars.currentCar = cars.cars[static_cast<size_t>(c.car)].get();
        cars.currentCar->color = c.paint;
        EnterMap(0, Map::Type::No);
        auto* share = Car().gameObject().GetComponent<PlayShare>();
        ASSERT_NE(share, nullptr);
        ASSERT_NE(share->bodyMaterial, nullptr);
        EXPECT_EQ(share->bodyMaterial->GetColor("_DiffuseColor"), c.paint);
        // Counts the material slots that hold the very bodyMaterial checked above, not one of
        // equal colour; each match adds 1. Without this the paint could be right on a material
        // that no part of the car uses.
        int painted = 0;
        for (const engine::MeshRenderer* r :
             Car().gameObject().GetComponentsInChildren<engine::MeshRenderer>())
            for (const auto& m : r->materials) painted += m == share->bodyMaterial;
        EXPECT_GT(painted, 0) << "no part of the car is drawn with its body paint";
    }
}

TEST_F(ContentRaceTest, ARaceChosenUpFrontIsTheGameplayState) {
    // The start scene loads a race asked for up front (the command line's --map) on its first frame.
    content::SetRaceChoice(0, 0, 0);
    EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
    // The choice alone leaves the state at MENU. The first frame loads the scene, and the state is
    // read after a second one.
    engine->Frame(0.02f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Play0");
    engine->Frame(0.02f);
    EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEPLAY);
    Seconds(5);
    EXPECT_TRUE(GameMgr::Instance->start);
    EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEPLAY);
}

TEST_F(ContentRaceTest, TheRaceHasAMessageWindowForWhatTheHostSays) {
    ASSERT_TRUE(engine->LoadSceneNow("Play0"));
    engine->Frame(0);
    ASSERT_TRUE(MessageWindow::Instance);
    EXPECT_FALSE(MessageWindow::Instance->gameObject().activeSelf());
    GameManager::ShareOther();  // the results screen's share button
    EXPECT_TRUE(MessageWindow::Instance->gameObject().activeSelf());
    EXPECT_EQ(MessageWindow::Instance->txt->text, U3dCall::kShared);
}

TEST_F(ContentRaceTest, PauseResumeAndACrashWorkOnTheContentsScreens) {
    MapManager::Instance->currentMap->type = Map::Type::One;
    ASSERT_TRUE(engine->LoadSceneNow("Play0"));
    engine->Frame(0);
    Seconds(1);
    GameView::Instance->OnBtnPauseClick();
    EXPECT_TRUE(PauseView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    PauseView::Instance->ResumeGame();
    EXPECT_TRUE(GameView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // The crash is staged by hand, with over set before CarCollisionOver is called; the test does
    // not wait for a real collision.
    GameMgr::Instance->over = true;
    GameMgr::Instance->CarCollisionOver();
    EXPECT_TRUE(OverView::Instance->IsShown());
    Seconds(2.1f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    GameMgr::Instance->StartGame();
    // GameMgr and OverView are looked up again after the restart, since pointers kept from the
    // crashed run could belong to the scene it replaced.
    engine->Frame(0.02f);
    engine->Frame(0.02f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Play0");
    EXPECT_FALSE(GameMgr::Instance->over);
    EXPECT_FALSE(OverView::Instance->IsShown());
}

}  // namespace
