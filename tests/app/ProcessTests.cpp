// The process object: what a process leaves behind for the next one in the same program, and the
// order it tears down in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/GameR.h"
#include "game/progress/PlayerManager.h"
#include "game/services/GameInterface.h"

namespace {

// Holds the teardown record in a function-local static, which outlives any GameProcess: the
// witness appends while a process is being destroyed and the test reads after that. It is not tied
// to a process, so a test that uses it clears it first.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Records, when its object goes, whether the managers and the saved data were still there.
class TeardownWitness : public engine::Behaviour {
public:
    // Samples the manager pointer and the saved coins at the moment of destruction and keeps them
    // as text. The default of -1 tells a missing key apart from a stored amount.
    void OnDestroy() override {
        Journal().push_back(std::string("object: manager ") + (GameMgr::Instance ? "alive" : "gone") +
                            ", coins " + std::to_string(engine::PlayerPrefs::GetInt("STR_COINS", -1)));
    }
};

TEST(GameProcessTest, ANewProcessFindsEveryStaticAtItsStartValue) {
    {
        GameProcess process(ProcessMode::HeadlessRace);
        ASSERT_TRUE(process.engine().LoadSceneNow(0));
        process.engine().Frame(1.0f / 60.0f);
        ASSERT_NE(GameContext::gameContext, nullptr);
        ASSERT_EQ(GameR::packageName, "com.korvane.cardrive");
        ASSERT_NE(GameInterface::gameInterface, nullptr);
        // From here on the statics are moved off the start values checked below. Without these
        // writes, those checks would pass even if nothing was reset.
        GameMgr::bp = BackPanel::Gift;
        engine::RenderSettings::Current().fogEnd = 1;
        GameR::gameState = GameStateRyx::GAMEPLAY;
    }
    EXPECT_EQ(engine::Engine::Instance, nullptr);
    EXPECT_EQ(GameMgr::Instance, nullptr);
    EXPECT_EQ(PlayerManager::Instance, nullptr);
    EXPECT_EQ(GameContext::gameContext, nullptr);
    EXPECT_EQ(GameInterface::gameInterface, nullptr);
    EXPECT_EQ(GameR::packageName, "test");
    EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
    EXPECT_EQ(GameMgr::bp, BackPanel::Normal);
    EXPECT_EQ(engine::RenderSettings::Current().fogEnd, engine::RenderSettings().fogEnd);
    EXPECT_GT(engine::StaticReset::Count(), 5);

    // And the next process starts the game again from scratch, on fresh saved data.
    GameProcess again(ProcessMode::HeadlessRace);
    ASSERT_TRUE(again.engine().LoadSceneNow(0));
    EXPECT_NE(GameMgr::Instance, nullptr);
    EXPECT_EQ(PlayerManager::Instance->Coins(), 1000);
}

TEST(GameProcessTest, ObjectsGoWhileTheManagersAndTheSavedDataStillExist) {
    Journal().clear();
    {
        GameProcess process(ProcessMode::HeadlessRace);
        ASSERT_TRUE(process.engine().LoadSceneNow(0));
        // 1234 differs from both the witness's -1 default and the 1000 coins of a fresh game, so
        // the journal line shows that this very value was still readable.
        engine::PlayerPrefs::SetInt("STR_COINS", 1234);
        engine::GameObject* survivor = engine::GameObject::Create("Witness");
        survivor->AddComponent<TeardownWitness>();
        // Keeps the witness out of scene unloading, so it is the end of the process that destroys
        // it.
        engine::DontDestroyOnLoad(survivor);
    }
    // Exactly one entry means OnDestroy ran once. It also guards the index below.
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0], "object: manager alive, coins 1234");
}

TEST(GameProcessTest, HeadlessRaceKeepsItsSavedDataInMemoryUnlessGivenAFolder) {
    GameProcess process(ProcessMode::HeadlessRace);
    EXPECT_TRUE(process.storeInMemory());
    EXPECT_TRUE(process.dataDir().empty());
    EXPECT_EQ(process.render(), nullptr);
}

TEST(GameProcessDeathTest, OnlyOneProcessAtATime) {
    // The threadsafe style runs the death statement in a freshly started copy of the test program
    // instead of a bare fork, which matters if threads already exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GameProcess first(ProcessMode::HeadlessRace);
            GameProcess second(ProcessMode::HeadlessRace);
        },
        "a GameProcess already runs");
}

}  // namespace
