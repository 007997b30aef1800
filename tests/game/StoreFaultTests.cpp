// The saved game under faults, as the player meets them in the content's own race: a payout that
// cannot be saved yet, or a session that runs in memory, shows one notice under the results screen;
// a run whose progress is safe shows none. The payout is kept and lands once the file lets it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameMgr.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/ui/OverView.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::PlayerPrefs;
using engine::storage_test::RawDatabase;
using engine::storage_test::ScratchDir;

// Writes here fail on purpose; they need not wait the game's two seconds first.
constexpr int kShortWaitMs = 50;

class StoreNoticeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    }

    // The start scene, then a whole Timer run on the first map, stepped until its results show.
    // `duringRun` runs once the race is set up.
    void RunToResults(const std::function<void()>& duringRun) {
        ASSERT_TRUE(engine->LoadSceneNow(0));
        MapManager::Instance->currentMap->type = Map::Type::Timer;
        ASSERT_TRUE(engine->LoadSceneNow("Play0"));
        duringRun();
        for (int step = 0; step < 4000 && !OverView::Instance->IsShown(); ++step) engine->Frame(0.02f);
        ASSERT_TRUE(OverView::Instance->IsShown());
    }

    static std::string Notice() {
        const engine::Text* text = OverView::Instance->txtSaveStatus;
        return text->gameObject().activeInHierarchy() ? text->text : "(hidden)";
    }

    ScratchDir dir;
    fs::path file = dir.path() / KeyValueStore::kFileName;
};

TEST_F(StoreNoticeTest, ARunWhoseProgressIsSafeShowsNoNotice) {
    PlayerPrefs::Install(KeyValueStore::Open(file, kShortWaitMs));
    RunToResults([] {});
    EXPECT_EQ(Notice(), "(hidden)");
    EXPECT_EQ(PlayerPrefs::GetInt("STR_COINS", -1), 1000 + GameMgr::Instance->coins);
}

TEST_F(StoreNoticeTest, APayoutThatCannotBeSavedYetIsShownAndLandsLater) {
    PlayerPrefs::Install(KeyValueStore::Open(file, kShortWaitMs));
    std::unique_ptr<RawDatabase> holder;
    RunToResults([&] {
        holder = std::make_unique<RawDatabase>(file);
        holder->Exec("BEGIN EXCLUSIVE; SELECT 1;");
        GameMgr::Instance->coins = 84;  // what six close passes earn; the race adds any it finds
    });
    const int paid = GameMgr::Instance->coins;
    EXPECT_EQ(Notice(),
              "Some progress is not saved yet: another program is using the saved game. The game keeps "
              "trying.");
    EXPECT_EQ(PlayerManager::Instance->Coins(), 1000 + paid) << "the player keeps the coins meanwhile";

    holder.reset();
    PlayerPrefs::Reset();  // the game closes: the last retry
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("STR_COINS", -1), 1000 + paid);
}

TEST_F(StoreNoticeTest, ASessionInMemoryIsShown) {
    RawDatabase holder(file);
    holder.Exec(
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID; PRAGMA locking_mode=EXCLUSIVE; "
        "BEGIN EXCLUSIVE; SELECT count(*) FROM kv;");
    PlayerPrefs::Install(KeyValueStore::Open(file, kShortWaitMs));
    ASSERT_FALSE(PlayerPrefs::Store().persistent());
    RunToResults([] {});
    EXPECT_EQ(Notice(), "Progress is not being saved this session: another program is using the saved game.");
    holder.Exec("COMMIT");
}

}  // namespace
