/*
 * Holds the numbers behind the car catalogue and the shop. Each car's driving values are written
 * as a named row of five levels, and the rows are then gathered into tables whose position is the
 * car id. Car reads a driving value with its id and current level, and an upgrade price with the
 * same pair, so the order of rows and columns is what ties a number to its car.
 */
#include "game/core/GameData.h"

using LevelRow = GameData::LevelRow;
using PriceRow = GameData::PriceRow;

// The named rows, as the tables are kept by hand.
static constexpr LevelRow car0MaxSpeed{121, 125, 130, 135, 140};
static constexpr LevelRow car1MaxSpeed{127, 132, 137, 142, 148};
static constexpr LevelRow car2MaxSpeed{135, 158, 170, 190, 195};
static constexpr LevelRow car3MaxSpeed{140, 165, 180, 205, 210};
static constexpr LevelRow car4MaxSpeed{145, 170, 185, 210, 211};
// Cars 5 to 10 share the speeds of levels 0 to 3 and differ only at level 4, from 220 up to 270
// km/h.
static constexpr LevelRow car5MaxSpeed{150, 175, 190, 215, 220};
static constexpr LevelRow car6MaxSpeed{150, 175, 190, 215, 225};
static constexpr LevelRow car7MaxSpeed{150, 175, 190, 215, 260};
static constexpr LevelRow car8MaxSpeed{150, 175, 190, 215, 265};
static constexpr LevelRow car9MaxSpeed{150, 175, 190, 215, 268};
static constexpr LevelRow car10MaxSpeed{150, 175, 190, 215, 270};

static constexpr LevelRow car0Brake{15, 18, 20, 21, 25};
static constexpr LevelRow car1Brake{6, 9, 12, 14, 16};
static constexpr LevelRow car2Brake{8, 10, 13, 15, 18};
static constexpr LevelRow car3Brake{8.5f, 10.5f, 13.5f, 15.5f, 19};
static constexpr LevelRow car4Brake{9.5f, 11, 14, 16, 18};
static constexpr LevelRow car5Brake{10, 11.5f, 14.5f, 16.5f, 20};
// Cars 6 to 10 copy this row, so an edit to car5Brake changes the braking of six cars.
static constexpr LevelRow car6Brake = car5Brake;
static constexpr LevelRow car7Brake = car5Brake;
static constexpr LevelRow car8Brake = car5Brake;
static constexpr LevelRow car9Brake = car5Brake;
static constexpr LevelRow car10Brake = car5Brake;

// Fuel and acceleration share one table.
static constexpr LevelRow car0Fuel{2.5f, 4, 6, 8, 9};
static constexpr LevelRow car1Fuel{3, 5, 7, 9, 9.5f};
static constexpr LevelRow car2Fuel{4, 6, 8, 9.5f, 10};
static constexpr LevelRow car3Fuel{4.5f, 6.5f, 8.5f, 10, 11};
static constexpr LevelRow car4Fuel{5, 7, 9, 10, 12};
static constexpr LevelRow car5Fuel{5.5f, 7.5f, 9.5f, 10, 12.5f};
static constexpr LevelRow car6Fuel{5.5f, 7.5f, 9.5f, 10, 13};
static constexpr LevelRow car7Fuel{5.5f, 7.5f, 9.5f, 10, 13.5f};
static constexpr LevelRow car8Fuel{5.5f, 7.5f, 9.5f, 10, 14};
static constexpr LevelRow car9Fuel{5.5f, 7.5f, 9.5f, 10, 15};
static constexpr LevelRow car10Fuel{5.5f, 7.5f, 9.5f, 10, 16};

const std::array<LevelRow, GameData::kCarCount> GameData::carSpeed{
    car0MaxSpeed, car1MaxSpeed, car2MaxSpeed, car3MaxSpeed, car4MaxSpeed, car5MaxSpeed,
    car6MaxSpeed, car7MaxSpeed, car8MaxSpeed, car9MaxSpeed, car10MaxSpeed};
const std::array<LevelRow, GameData::kCarCount> GameData::carBrake{car0Brake, car1Brake, car2Brake, car3Brake,
                                                                   car4Brake, car5Brake, car6Brake, car7Brake,
                                                                   car8Brake, car9Brake, car10Brake};
const std::array<LevelRow, GameData::kCarCount> GameData::carFuel{car0Fuel, car1Fuel, car2Fuel, car3Fuel,
                                                                  car4Fuel, car5Fuel, car6Fuel, car7Fuel,
                                                                  car8Fuel, car9Fuel, car10Fuel};
// A copy of the whole fuel table, so tuning a fuel row also changes that car's acceleration: car 0
// at level 4 gets 9 units of boost fuel and 9 m/s per second.
const std::array<LevelRow, GameData::kCarCount> GameData::carAcc = GameData::carFuel;

// The four upgrade tables hold the same prices for every car.
static constexpr std::array<PriceRow, GameData::kCarCount> kUpgradePrices{{
    {100, 200, 300, 500},
    {1000, 2000, 3000, 5000},
    {1500, 2500, 4500, 6000},
    {2000, 3000, 5000, 7000},
    {10, 20, 30, 40},
    {3000, 4000, 6000, 8000},
    {20, 20, 30, 30},
    {5000, 7000, 9000, 12000},
    {20, 50, 80, 100},
    {8000, 15000, 20000, 30000},
    {10000, 20000, 30000, 40000},
}};

// The column is the level being left, not the one being bought: car 1 at level 2 pays 3000 to
// reach level 3. Level 4 has no column, and NextPrice in Car.cpp answers 0 for it.
const std::array<PriceRow, GameData::kCarCount> GameData::upMaxSpeed = kUpgradePrices;
const std::array<PriceRow, GameData::kCarCount> GameData::upBrake = kUpgradePrices;
const std::array<PriceRow, GameData::kCarCount> GameData::upFuel = kUpgradePrices;
const std::array<PriceRow, GameData::kCarCount> GameData::upAcc = kUpgradePrices;

const std::array<int, GameData::kCarCount> GameData::price{1000,  4000,  7000,  13000, 20000, 30000,
                                                           32000, 35000, 40000, 50000, 80000};
// Cars 4, 6 and 8 pay for upgrades in diamonds, which is why their price rows are so small (10 to
// 40 for car 4). Changing a flag here without rewriting that row would charge the same number in
// the other currency.
const std::array<int, GameData::kCarCount> GameData::coinsOrDia{0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0};

// GameContext::GetDia pairs these by position with ShopView::kDiamondProducts, so both lists must
// keep the same order and length.
const std::array<int, 8> GameData::diamonds{30, 65, 100, 165, 255, 520, 888, 1800};
const std::array<float, 3> GameData::giftprices{5.99f, 9.99f, 99.99f};
