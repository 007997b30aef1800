// Start-up: the managers, the start scene loaded twice, the asset cache and the guarded manager access.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/GameR.h"
#include "game/core/LoadLevelUnDestroy.h"
#include "game/core/ResManager.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/services/GameInterface.h"
#include "tests/game/GameFixture.h"

// Brings the game up through the fixture and reads what start-up leaves in static pointers such as
// CarManager::Instance and GameContext::gameContext. Frames then carries out scene switches and
// destructions that were asked for but not yet done. Reload checks save those pointers first and
// compare them afterwards, so a rebuilt manager would show. The keep-one test loads a scene of its
// own instead of starting the game, and the death test makes its calls before StartGame because it
// needs the managers absent.
class StartupTest : public GameFixture {};

TEST_F(StartupTest, CreatesTheManagersAndEngineSettings) {
    // Stopped on purpose beforehand, so the closing check for 1 shows that start-up sets the scale
    // and doesn't merely find a default.
    engine::Time::SetTimeScale(0);
    StartGame();
    EXPECT_NE(GameContext::gameContext, nullptr);
    EXPECT_NE(CarManager::Instance, nullptr);
    EXPECT_NE(PlayerManager::Instance, nullptr);
    EXPECT_NE(SetManager::Instance, nullptr);
    EXPECT_NE(MapManager::Instance, nullptr);
    EXPECT_NE(GameMgr::Instance, nullptr);
    EXPECT_NE(ResManager::Instance, nullptr);
    EXPECT_EQ(GameR::packageName, "com.korvane.cardrive");
    EXPECT_NE(GameInterface::gameInterface, nullptr);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StartupTest, StartSceneOpensTheChosenRaceAndTheContextSurvives) {
    content::SetRaceChoice(2, 2, 3);
    StartGame();
    GameContext* context = GameContext::gameContext;
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Play2");
    EXPECT_EQ(CarManager::Instance->currentCar->id, 3);
    EXPECT_EQ(MapManager::Instance->currentMap->type, Map::Type::Timer);
    EXPECT_FALSE(GameMgr::Instance->police);
    EXPECT_EQ(GameContext::gameContext, context);
    // Instance holds the game object and not the component, hence the comparison with the
    // context's own object.
    EXPECT_EQ(LoadLevelUnDestroy::Instance, &context->gameObject());
    EXPECT_EQ(context->carModels.size(), 11u);
    EXPECT_GE(context->ais.size(), 8u);
}

TEST_F(StartupTest, LoadingTheStartSceneAgainCreatesNothingAndKeepsState) {
    content::SetRaceChoice(0, 0, 0);
    StartGame();
    Frames(1);
    CarManager* cars = CarManager::Instance;
    PlayerManager* player = PlayerManager::Instance;
    GameContext* context = GameContext::gameContext;
    // Leaves two marks on the live managers: 1000 coins become 1250, and the current car moves
    // from index 0 to 1. Managers rebuilt by the reload would lose both.
    player->AddCoins(250);
    cars->GetNextCar();

    engine::Time::SetTimeScale(0);  // as a results screen leaves it
    engine::SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(CarManager::Instance, cars);
    EXPECT_EQ(PlayerManager::Instance, player);
    EXPECT_EQ(GameContext::gameContext, context);
    EXPECT_EQ(player->Coins(), 1250);
    EXPECT_EQ(cars->currentCar, cars->cars[1].get());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    int contexts = 0;
    // An object already marked for destruction can still be in this list, so a duplicate context
    // on its way out is not counted.
    for (auto& go : engine->objects())
        if (go->GetComponent<GameContext>() && !go->destroying()) ++contexts;
    EXPECT_EQ(contexts, 1);

    Frames(1);  // the race asked for opened once; the reloaded start scene opens the garage
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Garage");
}

TEST_F(StartupTest, AssetCacheCachesHitsAndMisses) {
    StartGame();
    ResManager& res = *ResManager::Instance;
    // An empty path is turned away before the cache: it leaves no entry and, as the list at the
    // end shows, no error.
    EXPECT_EQ(res.LoadAsset(""), nullptr);
    EXPECT_TRUE(res.loadedAssetDict.empty());

    EXPECT_EQ(res.LoadAsset("Nowhere"), nullptr);
    // A miss is stored as an entry too, which is why registering the path afterwards changes
    // nothing until that entry is dropped.
    EXPECT_EQ(res.loadedAssetDict.count("Nowhere"), 1u);
    engine::Resources::Register("Nowhere", [] { return std::make_shared<engine::Asset>("late"); });
    EXPECT_EQ(res.LoadAsset("Nowhere"), nullptr);  // the miss is remembered

    int runs = 0;
    engine::Resources::Register("Thing", [&runs] {
        ++runs;
        return std::make_shared<engine::Asset>("thing");
    });
    auto first = res.LoadAsset("Thing");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(res.LoadAsset("Thing"), first);
    EXPECT_EQ(runs, 1);
    // The cached object is a plain Asset, so asking for a Template gives null and logs an error,
    // but the entry stays in place for the next check.
    EXPECT_EQ(res.LoadAsset<engine::Template>("Thing"), nullptr);  // another kind reads as empty
    EXPECT_EQ(res.loadedAssetDict.at("Thing").AssetName, "Thing");

    // Unloading a path that was never loaded is allowed and logs no error.
    res.UnLoadAsset("NeverLoaded");
    res.UnLoadAsset("Thing");
    EXPECT_EQ(res.loadedAssetDict.count("Thing"), 0u);
    // The test lets go of its own reference first, so the old asset is not kept alive from here;
    // runs reaching 2 then shows that the loader was called again.
    first.reset();
    EXPECT_NE(res.LoadAsset("Thing"), nullptr);
    EXPECT_EQ(runs, 2);

    EXPECT_EQ(res.LoadAsset("Missing"), nullptr);
    res.UnLoadAll();
    EXPECT_TRUE(res.loadedAssetDict.empty());
    EXPECT_EQ(res.LoadAsset("Missing"), nullptr);  // asked again once the cache has forgotten it

    // Each bad path is said once, naming it; nothing else is said.
    std::vector<std::string> errors;
    for (const engine::LogLine& line : logged)
        if (line.level == engine::LogLevel::Error) errors.push_back(line.tag + ": " + line.message);
    // Comparing the whole list fixes the order as well as the text. "Missing" was looked up twice,
    // once after UnLoadAll, yet appears once: clearing the cache does not clear the record of
    // paths already reported.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"resources: 路径存在错误 (path error): no resource at \"Nowhere\"",
                                        "resources: 路径存在错误 (path error): the resource at \"Thing\" is "
                                        "not the kind of asset asked for",
                                        "resources: 路径存在错误 (path error): no resource at \"Missing\""}));
}

TEST_F(StartupTest, LoadLevelUnDestroyKeepsTheFirstAndDestroysCopies) {
    // The builder runs on both loads, so the second one creates a rival Keeper that has to give
    // way to the first.
    engine::SceneManager::Register(
        "Keep", [] { engine::GameObject::Create("Keeper")->AddComponent<LoadLevelUnDestroy>(); });
    engine->LoadSceneNow("Keep");
    engine::GameObject* first = LoadLevelUnDestroy::Instance;
    ASSERT_NE(first, nullptr);
    engine->LoadSceneNow("Keep");
    Frames(1);
    EXPECT_EQ(LoadLevelUnDestroy::Instance, first);
    int keepers = 0;
    // Adds 1 for a match and 0 otherwise. Objects being destroyed are not filtered out here, so
    // the frame stepped above must have removed the copy.
    for (auto& go : engine->objects()) keepers += go->name == "Keeper";
    EXPECT_EQ(keepers, 1);
}

TEST_F(StartupTest, ReachingAManagerBeforeStartUpStopsAndNamesWhoCreatesIt) {
    const struct {
        const char* manager;
        void (*get)();
    } cases[] = {{"CarManager", [] { (void)CarManager::Get(); }},
                 {"PlayerManager", [] { (void)PlayerManager::Get(); }},
                 {"SetManager", [] { (void)SetManager::Get(); }},
                 {"MapManager", [] { (void)MapManager::Get(); }},
                 {"GameMgr", [] { (void)GameMgr::Get(); }},
                 {"ResManager", [] { (void)ResManager::Get(); }}};
    for (const auto& c : cases)
        EXPECT_DEATH(c.get(),
                     std::string(c.manager) + " is not created: the start scene's GameContext creates it")
            << c.manager;

    StartGame();
    EXPECT_EQ(&GameMgr::Get(), GameMgr::Instance);
}
