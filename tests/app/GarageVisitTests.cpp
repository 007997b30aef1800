// Whole visits of the garage played as scripts on saved data in a folder, the way a player (or
// `cardrive --script`) plays them: the title menu, the garage, map and mode select, a race, its
// results and the way back, with the wallet and the car records read from the saved game after.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/GameProcess.h"
#include "app/Script.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameMgr.h"
#include "game/ui/CarsView.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::KeyValueStore;
using engine::storage_test::ScratchDir;

struct Visit {
    bool failed = true;              // a script line failed
    std::string scene;               // where the visit ended
    bool garageShown = false;        // the garage screen is open at the end
    int runCoins = -1;               // what the last race earned (GameMgr keeps it past the race)
    BackPanel bp = BackPanel::Gift;  // the garage screen the next visit of the scene opens
    std::string lines;               // what the script said, for a failure message
};

// Plays `text` from a cold start on the saved game in `dir`.
Visit Play(const std::filesystem::path& dir, const std::string& text, long long frames) {
    testsupport::LogCapture log;
    Visit v;
    {
        GameProcess process(ProcessConfig(ProcessMode::Headless).SavedIn(dir));
        std::string error;
        auto script = Script::Parse(text, true, error);
        EXPECT_TRUE(script) << error;
        if (!script) return v;
        EXPECT_TRUE(process.engine().LoadSceneNow(0));
        RunScriptHeadless(process.engine(), std::move(*script), frames, v.failed);
        v.scene = engine::SceneManager::GetActiveScene().name;
        v.garageShown = CarsView::Instance && CarsView::Instance->IsShown();
        v.runCoins = GameMgr::Get().coins;
        v.bp = GameMgr::bp;
    }
    for (const engine::LogLine& l : log.lines)
        if (l.tag == "script" || l.tag == "ui") v.lines += l.message + "\n";
    return v;
}

std::unique_ptr<KeyValueStore> SavedGame(const ScratchDir& dir) {
    return KeyValueStore::Open(dir.path() / KeyValueStore::kFileName);
}

TEST(GarageVisitTest, AnUpgradeAndOneRaceLeaveTheWalletAtTheStartLessThePricePlusThePay) {
    ScratchDir dir;
    const Visit v = Play(dir.path(),
                         "at 1 press btnPlay\n"  // no gift pack owned: the special offer opens first
                         "at 1.5 press ShopView/btnClose\n"
                         "at 2 press CarsView/btnUpSpeed\n"  // car 0's first speed step: 100 coins
                         "at 4 press CarsView/btnNext\n"
                         "at 4.5 press PopularizeView/btnClose\n"
                         "at 5 press MapView/btnMap0\n"
                         "at 5.5 press MapView/btnNext\n"
                         "at 6 press MapView/btnType1\n"
                         "at 6.5 press MapView/btnPlay\n"
                         "at 10 key Up down\n"  // after the countdown, until the traffic ends it
                         "at 40 key Up up\n"
                         "at 40 press btnCancel\n"
                         "at 42 press btnClose\n"
                         "at 44 press btnMenu\n"
                         "at 47 quit\n",
                         3600);
    ASSERT_FALSE(v.failed) << v.lines;
    EXPECT_EQ(v.scene, "Garage");
    EXPECT_TRUE(v.garageShown) << "a race sends the player back to the garage screen, not the menu";
    EXPECT_GT(v.runCoins, 0) << "the run should pass some traffic at speed";

    auto saved = SavedGame(dir);
    EXPECT_EQ(saved->GetInt("STR_COINS", -1), 1000 - 100 + v.runCoins);
    EXPECT_EQ(saved->GetInt("INT_SPEEDLEVEL0", -1), 1);
    EXPECT_EQ(saved->GetInt("INT_BRAKELEVEL0", 0), 0);
    EXPECT_GT(saved->GetInt("STR_TYPESCORE1", 0), 0) << "the two-way mode keeps its best score";
}

TEST(GarageVisitTest, BuyingTheSecondCarOwnsItAndTakesItsPrice) {
    ScratchDir dir;
    {
        auto seeded = SavedGame(dir);
        seeded->SetInt("STR_COINS", 5000);
    }
    const Visit v = Play(dir.path(),
                         "at 1 press btnPlay\n"  // no gift pack owned: the special offer opens first
                         "at 1.5 press ShopView/btnClose\n"
                         "at 2 press CarsView/btnNextCar\n"
                         "at 2.5 press CarsView/btnBuyCar\n"  // car 1: 4000 coins
                         "at 3 quit\n",
                         600);
    ASSERT_FALSE(v.failed) << v.lines;
    auto saved = SavedGame(dir);
    // "C.active" + id holds whether the car is still locked, as the catalogue has always stored it.
    EXPECT_EQ(saved->GetString("C.active1", "absent"), "false");
    EXPECT_EQ(saved->GetInt("STR_COINS", -1), 1000);
    EXPECT_NE(v.lines.find("Unlock Success"), std::string::npos) << v.lines;
}

TEST(GarageVisitTest, QuittingARaceFromThePauseScreenOpensTheGarageScreen) {
    ScratchDir dir;
    const Visit v = Play(dir.path(),
                         "at 1 press btnPlay\n"  // no gift pack owned: the special offer opens first
                         "at 1.5 press ShopView/btnClose\n"
                         "at 2 press CarsView/btnNext\n"
                         "at 2.5 press PopularizeView/btnClose\n"
                         "at 3 press MapView/btnNext\n"
                         "at 3.5 press MapView/btnPlay\n"
                         "at 8 press btnPause\n"
                         "at 9 press btnQuit\n"
                         "at 10 quit\n",
                         900);
    ASSERT_FALSE(v.failed) << v.lines;
    EXPECT_EQ(v.scene, "Garage");
    EXPECT_TRUE(v.garageShown);
    EXPECT_EQ(v.bp, BackPanel::Normal) << "the garage screen sets it back when it opens";
}

// The store's dialog answers "buy" (as a player would press it); the pack's diamonds are in the saved
// game the next start reads, and the order is kept so it is never granted again.
TEST(GarageVisitTest, ADiamondPackBoughtInTheShopIsInTheSavedGame) {
    ScratchDir dir;
    ASSERT_EQ(setenv("CARDRIVE_STORE_ANSWER", "buy", 1), 0);
    const Visit v = Play(dir.path(),
                         "at 1 press btnPlay\n"
                         "at 1.5 press ShopView/btnClose\n"
                         "at 2 press CarsView/btnOpenShopPanel2\n"
                         "at 2.5 press ShopView/btnShopItem2\n"  // 30 diamonds
                         "at 4 quit\n",
                         600);
    unsetenv("CARDRIVE_STORE_ANSWER");
    ASSERT_FALSE(v.failed) << v.lines;
    EXPECT_NE(v.lines.find("Get 30 Diamonds"), std::string::npos) << v.lines;
    EXPECT_TRUE(v.garageShown) << "the grant closes the shop into the garage";
    auto saved = SavedGame(dir);
    EXPECT_EQ(saved->GetInt("STR_TICKETS", -1), 10 + 30);
}

}  // namespace
