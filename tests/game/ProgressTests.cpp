// The saved records: the typed store layer, the player's wallet and bests, maps, and settings.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/PrefsStore.h"
#include "game/progress/SetManager.h"
#include "tests/game/GameFixture.h"

using engine::PlayerPrefs;

// Checks the saved records from both sides: a test changes a value through a manager and reads the
// raw PlayerPrefs key, or plants a raw key and sees what a manager makes of it. Managers read the
// store when they are constructed, so keys and devices have to be set up first, and a second
// manager built later proves that a change was written through. Tests rely on starting with an
// empty store, which is what makes the default values visible. Raw reads often pass an impossible
// default such as -1, so that a missing key cannot pass for a stored 0.
class ProgressTest : public GameFixture {};

// A device as the settings see it: with or without an accelerometer, for as long as it lives.
class Device : public engine::InputBackend {
public:
    explicit Device(bool tilt) { current.hasAccelerometer = tilt; }
};

TEST_F(ProgressTest, BooleansAreStoredAsTextAndOnlyExactTrueReadsTrue) {
    PrefsStore::SetBool("flag", true);
    EXPECT_EQ(PlayerPrefs::GetString("flag"), "true");
    PrefsStore::SetBool("flag", false);
    EXPECT_EQ(PlayerPrefs::GetString("flag"), "false");

    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // Each text that should read false is paired with a default of true, and the exact text with a
    // default of false. The result can then come only from the stored text, never from the
    // default.
    for (const Case& c : {Case{"true", false, true}, Case{"True", true, false}, Case{"TRUE", true, false},
                          Case{"1", true, false}, Case{"", true, false}, Case{"true ", true, false}}) {
        PlayerPrefs::SetString("flag", c.stored);
        EXPECT_EQ(PrefsStore::GetBool("flag", c.defaultValue), c.expected) << '"' << c.stored << '"';
    }
    // The default counts only when the key is missing, and it is false when left out.
    EXPECT_TRUE(PrefsStore::GetBool("missing", true));
    EXPECT_FALSE(PrefsStore::GetBool("missing"));
}

TEST_F(ProgressTest, ColoursAreFourFloatsUnderChannelKeysWithPerChannelDefaults) {
    PrefsStore::SetColor("CarOK3", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarOK3STR_COLOR_R"), 0.1f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarOK3STR_COLOR_G"), 0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarOK3STR_COLOR_B"), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarOK3STR_COLOR_A"), 0.4f);

    // With one channel gone, only that channel falls back: blue becomes 7, the third default,
    // while the other three keep their stored values.
    PlayerPrefs::DeleteKey("CarOK3STR_COLOR_B");
    engine::Color c = PrefsStore::GetColor("CarOK3", {9, 8, 7, 6});
    EXPECT_EQ(c, engine::Color(0.1f, 0.2f, 7, 0.4f));
}

TEST_F(ProgressTest, FreshPlayerHasTheStartingWalletAndNothingBought) {
    PlayerManager pm;
    EXPECT_EQ(pm.Coins(), 1000);
    EXPECT_EQ(pm.Tickets(), 10);
    EXPECT_EQ(pm.MaxScore(), 0);
    EXPECT_FALSE(pm.Gift0() || pm.Gift1() || pm.Gift2() || pm.RemoveAds());
}

TEST_F(ProgressTest, SpendingChecksTheBalanceAndWritesThrough) {
    PlayerManager pm;
    // One more than the balance is refused, while spending exactly the balance is accepted below
    // and leaves 0.
    EXPECT_FALSE(pm.GetCoins(1001));
    EXPECT_EQ(pm.Coins(), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("STR_COINS"));  // a refused spend writes nothing
    EXPECT_TRUE(pm.GetCoins(1000));
    EXPECT_EQ(pm.Coins(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_COINS", -1), 0);

    EXPECT_FALSE(pm.GetTickets(11));
    EXPECT_TRUE(pm.GetTickets(10));
    EXPECT_EQ(PlayerPrefs::GetInt("STR_TICKETS", -1), 0);
    pm.AddTickets(30);
    pm.AddCoins(14);
    // A new record sees only what reached the store: 0 + 30 tickets and 0 + 14 coins.
    PlayerManager reread;
    EXPECT_EQ(reread.Tickets(), 30);
    EXPECT_EQ(reread.Coins(), 14);
}

TEST_F(ProgressTest, BestScoresKeepOnlyHigherValues) {
    // Stored before the record is built, so that the record starts with a best of 100.
    PlayerPrefs::SetInt("STR_TYPESCORE0", 100);
    PlayerManager pm;
    // Behind the record's back, so a write of the equal value would show.
    PlayerPrefs::SetInt("STR_TYPESCORE0", 55);
    // Equal to the best, so nothing is written and the planted 55 stays. Only a strictly higher
    // score, such as 101 below, replaces it.
    pm.Score0(100);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_TYPESCORE0", -1), 55);
    pm.Score0(99);
    EXPECT_EQ(pm.Score0(), 100);
    pm.Score0(101);
    EXPECT_EQ(pm.Score0(), 101);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_TYPESCORE0", -1), 101);

    pm.Score0(120);
    pm.Score1(300);
    pm.Score2(90);
    // The maximum is taken over the three bests 120, 300 and 90.
    EXPECT_EQ(pm.MaxScore(), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_TYPESCORE1", -1), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_TYPESCORE2", -1), 90);
}

TEST_F(ProgressTest, PurchasesAreStoredAsBooleanText) {
    PlayerManager pm;
    pm.Gift0(true);
    pm.RemoveAds(true);
    EXPECT_EQ(PlayerPrefs::GetString("STR_GIFT0"), "true");
    EXPECT_EQ(PlayerPrefs::GetString("STR_REMOVE_ADS"), "true");
    EXPECT_FALSE(PlayerPrefs::HasKey("STR_GIFT1"));
    PlayerManager reread;
    EXPECT_TRUE(reread.Gift0());
    EXPECT_FALSE(reread.Gift1());
    EXPECT_TRUE(reread.RemoveAds());
}

TEST_F(ProgressTest, EveryMapIsUnlockedAtStartAndKeepsItsOwnMode) {
    // A lock saved earlier must not survive: building the manager writes false for each of the
    // three maps, this one included.
    PrefsStore::SetBool("STR_MAPLOCKED1", true);
    MapManager maps;
    ASSERT_EQ(maps.mapList.size(), 3u);
    for (int id = 0; id < 3; ++id) {
        EXPECT_FALSE(maps.mapList[static_cast<size_t>(id)]->Locked());
        EXPECT_EQ(maps.mapList[static_cast<size_t>(id)]->Id(), id);
        EXPECT_EQ(maps.mapList[static_cast<size_t>(id)]->Price(), 5000);
        EXPECT_EQ(PlayerPrefs::GetString("STR_MAPLOCKED" + std::to_string(id)), "false");
    }
    EXPECT_EQ(maps.currentMap, maps.mapList[0].get());

    // The current map is a plain pointer into mapList, which owns the maps. Choosing another map
    // only moves the pointer, so the Timer mode set on map 2 stays there and map 0 keeps its own.
    maps.currentMap = maps.mapList[2].get();
    maps.currentMap->type = Map::Type::Timer;
    maps.currentMap = maps.mapList[0].get();
    EXPECT_EQ(maps.currentMap->type, Map::Type::One);
    EXPECT_EQ(maps.mapList[2]->type, Map::Type::Timer);
}

TEST_F(ProgressTest, TheFirstStartPicksTheControlsTheDeviceHasAndAStoredChoiceIsKept) {
    struct Case {
        const char* what;
        bool accelerometer;
        int stored;  // -1: nothing stored
        int expected;
    };
    const Case cases[] = {
        {"no sensor, never chosen: the arrow buttons", false, -1, 1},
        {"a sensor, never chosen: tilt", true, -1, 0},
        {"no sensor, tilt chosen before: kept", false, 0, 0},
        {"no sensor, the wheel chosen: kept", false, 2, 2},
        {"a sensor, the buttons chosen: kept", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the previous case's choice has to be removed first.
        engine::PlayerPrefs::DeleteKey("STR_CONTROL");
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("STR_CONTROL", c.stored);
        // The device has to exist before the settings are built, because the default control type
        // depends on its accelerometer. It is declared first and so also outlives them.
        Device device(c.accelerometer);
        SetManager sm;
        EXPECT_EQ(sm.ControlType(), c.expected);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("STR_CONTROL"), c.stored >= 0)
            << "the device's default is not stored as if the player had chosen it";
    }
}

TEST_F(ProgressTest, FreshSettingsAndTheirKeys) {
    // With an accelerometer present the default control type is 0, tilt; without one it would be
    // 1.
    Device phone(true);
    SetManager sm;
    EXPECT_FALSE(sm.SoundMute());
    EXPECT_FALSE(sm.UseMirrors());
    EXPECT_EQ(sm.ControlType(), 0);
    EXPECT_EQ(sm.CameraType(), 0);

    sm.ControlType(2);
    sm.CameraType(3);
    sm.UseMirrors(true);
    sm.SoundMute(true);
    EXPECT_EQ(PlayerPrefs::GetString("Mute"), "true");
    EXPECT_EQ(PlayerPrefs::GetString("STR_MIRRORS"), "true");
    EXPECT_EQ(PlayerPrefs::GetInt("STR_CONTROL", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_CAMERA", -1), 3);
    SetManager reread;
    EXPECT_TRUE(reread.SoundMute());
    EXPECT_EQ(reread.ControlType(), 2);
}

TEST_F(ProgressTest, MutingSkipsSourcesThatWereDestroyed) {
    SetManager sm;
    engine::AudioSource* kept;
    engine::AudioSource* gone;
    engine::GameObject* engineSound;
    {
        engine::BuildScope scope;
        kept = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
        engineSound = engine::GameObject::Create("Engine");
        gone = engineSound->AddComponent<engine::AudioSource>();
    }
    sm.audioList.push_back(kept);
    sm.audioList.push_back(gone);
    // The destroyed source is still in the list when muting runs, so the settings must notice that
    // it is gone and carry on.
    engine::Destroy(engineSound);
    Frames(1);
    sm.SoundMute(true);
    EXPECT_TRUE(kept->mute);
    EXPECT_TRUE(sm.SoundMute());
    // SetMetu both changes the sources and stores the choice, as the two checks below show.
    sm.SetMetu(false);
    EXPECT_FALSE(kept->mute);
    EXPECT_EQ(PlayerPrefs::GetString("Mute"), "false");
}

TEST_F(ProgressTest, MirrorChoiceIsStoredButOnlySetUseMirrorsShowsThem) {
    SetManager sm;
    engine::GameObject* mirror = engine::GameObject::Create("RearMirror");
    mirror->SetActive(false);
    sm.mirrorList.push_back(mirror);
    // This overload only records the choice, so the mirror stays hidden until SetUseMirrors
    // applies it to the list.
    sm.UseMirrors(true);
    EXPECT_FALSE(mirror->activeSelf());
    sm.SetUseMirrors(sm.UseMirrors());
    EXPECT_TRUE(mirror->activeSelf());
    engine::Destroy(mirror);
    Frames(1);
    // There is nothing to compare here: the test passes if the call gets past the destroyed
    // mirror.
    sm.SetUseMirrors(false);  // a mirror gone with its scene is skipped
}

// Balances saved by an older build that let the wallet wrap, or at the very top of the int range.
TEST_F(ProgressTest, BalancesSaturateAtTheTopAndANegativeStoredOneIsWorthNothing) {
    enum class Change { AddCoins, SpendCoins, AddTickets, SpendTickets };
    struct Case {
        const char* name;
        const char* key;
        int stored;
        Change change;
        int amount;
        bool accepted;  // what a spend answers
        int balance;    // the record's balance afterwards
        int storedAfter;
        int warnings;  // when the record was read
    };
    const int top = std::numeric_limits<int>::max();
    // Adding past the top pins the balance there: top - 10 plus 84 would overshoot by 74. A
    // negative stored balance counts as 0 and is warned about once. A refused spend leaves the bad
    // value in the store, so -100 stays, while an accepted one overwrites it, even a spend of
    // nothing, which turns -3 into 0.
    const Case cases[] = {
        {"a paid run at the top", "STR_COINS", top, Change::AddCoins, 84, true, top, top, 0},
        {"a paid run just below the top", "STR_COINS", top - 10, Change::AddCoins, 84, true, top, top, 0},
        {"diamonds at the top", "STR_TICKETS", top - 1, Change::AddTickets, 30, true, top, top, 0},
        {"a wrapped wallet earns from 0", "STR_COINS", -2147483564, Change::AddCoins, 84, true, 84, 84, 1},
        {"a wrapped wallet cannot pay", "STR_COINS", -100, Change::SpendCoins, 1, false, 0, -100, 1},
        {"spending nothing from wrapped diamonds", "STR_TICKETS", -3, Change::SpendTickets, 0, true, 0, 0, 1},
        {"spending at the top", "STR_TICKETS", top, Change::SpendTickets, 10, true, top - 10, top - 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps one balance from leaking into the next.
        PlayerPrefs::Install(engine::KeyValueStore::OpenInMemory());
        PlayerPrefs::SetInt(c.key, c.stored);
        // Cleared just before the record is built, so the warnings counted come from reading the
        // stored balance.
        logged.clear();
        PlayerManager pm;
        EXPECT_EQ(Count(engine::LogLevel::Warning), c.warnings);
        const bool coins = std::string(c.key) == "STR_COINS";
        EXPECT_GE(coins ? pm.Coins() : pm.Tickets(), 0);
        // Adding gives no answer, so this stays true and matches the table's accepted column for
        // those cases.
        bool accepted = true;
        switch (c.change) {
            case Change::AddCoins:
                pm.AddCoins(c.amount);
                break;
            case Change::SpendCoins:
                accepted = pm.GetCoins(c.amount);
                break;
            case Change::AddTickets:
                pm.AddTickets(c.amount);
                break;
            case Change::SpendTickets:
                accepted = pm.GetTickets(c.amount);
                break;
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(coins ? pm.Coins() : pm.Tickets(), c.balance);
        // The default of -7 appears nowhere in the table, so a missing key cannot look like an
        // expected balance.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.storedAfter);
    }
}

// Another game on the same saved data paid a run after this one read the wallet.
TEST_F(ProgressTest, TheWalletAddsToWhatTheStoreHoldsNotToTheRecordsCopy) {
    PlayerManager pm;
    ASSERT_EQ(pm.Coins(), 1000);
    PlayerPrefs::SetInt("STR_COINS", 1084);
    // Gives 1084 + 84 = 1168. Adding to the record's own 1000 would give 1084 and lose the other
    // game's run.
    pm.AddCoins(84);
    EXPECT_EQ(pm.Coins(), 1168);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_COINS", -1), 1168);
    PlayerPrefs::SetInt("STR_COINS", 10);
    // The record last saw 1168, which would cover 100, but the store holds 10. The spend is
    // refused and the record takes over the stored balance.
    EXPECT_FALSE(pm.GetCoins(100)) << "the store's balance decides";
    EXPECT_EQ(pm.Coins(), 10);
    PlayerPrefs::SetInt("STR_TYPESCORE1", 500);
    // 400 beats this record's own best of 0 but not the stored 500, so the record adopts 500 and
    // the store is left as it was.
    pm.Score1(400);
    EXPECT_EQ(pm.Score1(), 500) << "a best another game stored is kept";
    EXPECT_EQ(PlayerPrefs::GetInt("STR_TYPESCORE1", -1), 500);
}
