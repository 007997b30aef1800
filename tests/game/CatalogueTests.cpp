// The car catalogue built by start-up: ownership, levels, paint, tables and browsing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameData.h"
#include "game/progress/PrefsStore.h"
#include "tests/game/GameFixture.h"

using engine::PlayerPrefs;

// The catalogue under test is the one StartGame leaves in CarManager::Instance, so Catalogue() and
// CarAt() may be used only after StartGame has run. Anything a case saves before that call is what
// the cars read while they are built. Two cases skip StartGame and construct a CarManager of their
// own, which lets them choose the car count and the store's contents.
class CatalogueTest : public GameFixture {
protected:
    CarManager& Catalogue() { return *CarManager::Instance; }
    // Position in the list doubles as the car id, and the index is not checked here, so id must
    // lie in 0..10.
    Car& CarAt(int id) { return *Catalogue().cars[static_cast<size_t>(id)]; }
};

TEST_F(CatalogueTest, FirstStartOwnsOnlyCarZeroWithFactoryPaint) {
    StartGame();
    ASSERT_EQ(Catalogue().cars.size(), 11u);
    EXPECT_EQ(Catalogue().currentCar, &CarAt(0));
    // The "C.active" keys hold the locked flag despite their name: "false" means owned.
    EXPECT_EQ(PlayerPrefs::GetString("C.active0"), "false");
    for (int id = 0; id < 11; ++id) {
        Car& car = CarAt(id);
        EXPECT_EQ(car.name, "CarOK" + std::to_string(id));
        EXPECT_EQ(car.Locked(), id != 0) << id;
        // Levels start at 0 and cannot be negative, so a zero sum proves that all four are zero.
        EXPECT_EQ(car.SpeedLevel() + car.BrakeLevel() + car.FuelLevel() + car.AccLevel(), 0);
        auto* model = GameContext::gameContext->carModels[static_cast<size_t>(id)].get();
        EXPECT_EQ(car.color, model->bodyMaterial->GetColor("_DiffuseColor")) << id;
    }
    EXPECT_EQ(Catalogue().currentColor, CarAt(0).color);
    // The loop above would also pass if all the models shared one colour; this line rules that out
    // for the first two.
    EXPECT_NE(CarAt(0).color, CarAt(1).color);
}

TEST_F(CatalogueTest, SavedStateIsReadBackAtTheNextStart) {
    // These writes must come before StartGame, because the cars take their state from the store as
    // they are built. Car 3's speed level is left unsaved on purpose and has to come out as 0.
    PrefsStore::SetBool("C.active5", false);
    PlayerPrefs::SetInt("INT_FUELLEVEL3", 2);
    PlayerPrefs::SetInt("INT_BRAKELEVEL3", 4);
    // Halves, quarters and eighths are exact in binary, so the colour can be compared for equality
    // after its trip through the store.
    PrefsStore::SetColor("CarOK3", {0.5f, 0.25f, 0.125f, 1});
    StartGame();
    EXPECT_FALSE(CarAt(5).Locked());
    EXPECT_EQ(CarAt(3).FuelLevel(), 2);
    EXPECT_EQ(CarAt(3).BrakeLevel(), 4);
    EXPECT_EQ(CarAt(3).SpeedLevel(), 0);
    EXPECT_EQ(CarAt(3).color, engine::Color(0.5f, 0.25f, 0.125f, 1));
}

TEST_F(CatalogueTest, PropertiesWriteThroughUnderTheirOwnKeys) {
    StartGame();
    CarAt(2).FuelLevel(3);
    CarAt(2).SpeedLevel(1);
    CarAt(2).AccLevel(4);
    CarAt(7).Locked(false);
    EXPECT_EQ(PlayerPrefs::GetInt("INT_FUELLEVEL2", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("INT_SPEEDLEVEL2", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("INT_ACCLEVEL2", -1), 4);
    // The brake level was not set, so its key must be missing: neither start-up nor a write to
    // another stat may create it.
    EXPECT_FALSE(PlayerPrefs::HasKey("INT_BRAKELEVEL2"));
    EXPECT_EQ(PlayerPrefs::GetString("C.active7"), "false");
}

TEST_F(CatalogueTest, DrivingValuesAndPricesFollowTheLevels) {
    StartGame();
    // Acceleration is checked against the fuel column, since both give the same figures in these
    // rows. One nextPrice serves all four stats, and it is 0 at level 4, where no step is left.
    struct Case {
        int id, level;
        float speed, brake, fuel;
        int nextPrice;
    };
    for (const Case& c : {Case{0, 0, 121, 15, 2.5f, 100}, Case{0, 3, 135, 21, 8, 500},
                          Case{0, 4, 140, 25, 9, 0}, Case{2, 1, 158, 10, 6, 2500}, Case{4, 2, 185, 14, 9, 30},
                          Case{10, 4, 270, 20, 16, 0}, Case{3, 2, 180, 13.5f, 8.5f, 5000}}) {
        Car& car = CarAt(c.id);
        car.SpeedLevel(c.level);
        car.BrakeLevel(c.level);
        car.FuelLevel(c.level);
        car.AccLevel(c.level);
        EXPECT_FLOAT_EQ(car.MaxSpeed(), c.speed) << c.id << '/' << c.level;
        EXPECT_FLOAT_EQ(car.Brake(), c.brake) << c.id << '/' << c.level;
        EXPECT_FLOAT_EQ(car.Fuel(), c.fuel) << c.id << '/' << c.level;
        EXPECT_FLOAT_EQ(car.Acc(), c.fuel) << c.id << '/' << c.level;
        for (int price :
             {car.NextSpeedCoins(), car.NextBrakeCoins(), car.NextFuelCoins(), car.NextAccCoins()})
            EXPECT_EQ(price, c.nextPrice) << c.id << '/' << c.level;
    }
}

TEST_F(CatalogueTest, CurrencyAndPricePerCar) {
    StartGame();
    EXPECT_FALSE(CarAt(4).CoinsOrDia());
    EXPECT_EQ(CarAt(4).price, 20000);
    EXPECT_EQ(CarAt(4).NextSpeedCoins(), 10);
    EXPECT_TRUE(CarAt(0).CoinsOrDia());
    EXPECT_EQ(CarAt(10).price, 80000);
    for (int id : {6, 8}) EXPECT_FALSE(CarAt(id).CoinsOrDia()) << id;
    EXPECT_EQ(GameData::diamonds.back(), 1800);
    EXPECT_FLOAT_EQ(GameData::giftprices[2], 99.99f);
}

TEST_F(CatalogueTest, BrowsingWrapsAtBothEnds) {
    StartGame();
    CarManager& cm = Catalogue();
    // Each browsing call also moves currentCar, so the calls chain: from car 0 back to 10, forward
    // to 0, then on to 1.
    EXPECT_EQ(cm.GetPreCar(), &CarAt(10));
    EXPECT_EQ(cm.GetNextCar(), &CarAt(0));
    EXPECT_EQ(cm.GetNextCar(), &CarAt(1));
    cm.currentCar = &CarAt(10);
    EXPECT_EQ(cm.GetNextCar(), &CarAt(0));
    EXPECT_EQ(cm.currentCar, &CarAt(0));

    // With no current car, both directions land on car 0 instead of stepping from it. The pointer
    // is cleared again before each call because browsing sets it.
    cm.currentCar = nullptr;
    EXPECT_EQ(cm.GetNextCar(), &CarAt(0));
    cm.currentCar = nullptr;
    EXPECT_EQ(cm.GetPreCar(), &CarAt(0));
    cm.currentCar = nullptr;
    EXPECT_EQ(cm.GetLastCar(), &CarAt(10));
    EXPECT_TRUE(cm.IsFirstInit());
}

TEST_F(CatalogueTest, MoreModelsThanTableRowsAreLeftOutWithAnError) {
    CarManager cm(12);
    EXPECT_EQ(cm.cars.size(), 11u);
    EXPECT_EQ(Count(engine::LogLevel::Error), 1);
}

// Levels come back from the store as they were written, also by an older build or by hand; every
// reader indexes five-column tables with them.
TEST_F(CatalogueTest, StoredLevelsOutsideTheTablesAreReadInRangeWithOneWarningPerCar) {
    struct Stored {
        const char* key;
        int value;
    };
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        int id;
        int speed, brake, fuel, acc;  // the levels the car reads
        float maxSpeed;               // what the race is given
        int warnings;
    };
    const Case cases[] = {
        {"all four far above",
         {{"INT_SPEEDLEVEL0", 99}, {"INT_BRAKELEVEL0", 99}, {"INT_FUELLEVEL0", 99}, {"INT_ACCLEVEL0", 99}},
         0,
         4,
         4,
         4,
         4,
         140,
         1},
        {"below the first",
         {{"INT_SPEEDLEVEL0", -1}, {"INT_ACCLEVEL0", -2147483647 - 1}},
         0,
         0,
         0,
         0,
         0,
         121,
         1},
        {"one past the top of the last car", {{"INT_SPEEDLEVEL10", 5}}, 10, 4, 0, 0, 0, 270, 1},
        {"at the top is fine", {{"INT_SPEEDLEVEL10", 4}, {"INT_FUELLEVEL10", 4}}, 10, 4, 0, 4, 0, 270, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps one row's levels out of the next.
        PlayerPrefs::Install(engine::KeyValueStore::OpenInMemory());
        for (const Stored& s : c.stored) PlayerPrefs::SetInt(s.key, s.value);
        logged.clear();
        CarManager cars(11);
        const Car& car = *cars.cars[static_cast<size_t>(c.id)];
        EXPECT_EQ(car.SpeedLevel(), c.speed);
        EXPECT_EQ(car.BrakeLevel(), c.brake);
        EXPECT_EQ(car.FuelLevel(), c.fuel);
        EXPECT_EQ(car.AccLevel(), c.acc);
        EXPECT_FLOAT_EQ(car.MaxSpeed(), c.maxSpeed);
        EXPECT_GE(car.Brake(), 6);
        EXPECT_GE(car.Acc(), 2.5f);
        EXPECT_EQ(Count(engine::LogLevel::Warning), c.warnings);
        if (c.warnings > 0) {
            // A car with several bad levels still logs one warning, which must name the first
            // stored key.
            EXPECT_NE(logged.back().message.find(c.stored[0].key), std::string::npos)
                << logged.back().message;
        }
        for (const Stored& s : c.stored) {
            // The fallback -7 matches no stored value, so a deleted key would show up as a
            // mismatch.
            EXPECT_EQ(PlayerPrefs::GetInt(s.key, -7), s.value) << "the stored value is left as it was";
        }
    }
}

TEST_F(CatalogueTest, ALevelWrittenOutsideTheTablesStopsWithTheFix) {
    StartGame();
    EXPECT_DEATH(CarAt(0).SpeedLevel(5), "levels run 0..4");
    EXPECT_DEATH(CarAt(3).AccLevel(-1), "Car 3 has accLevel -1");
    // Writing the field directly bypasses the setter's check, so this reaches the separate check
    // made when a driving value is read. The two death checks above ran in child processes and
    // left this car unchanged.
    CarAt(0).speedLevel = 9;
    EXPECT_DEATH(CarAt(0).MaxSpeed(), "Car 0 has speedLevel 9");
}
