#pragma once
// The fixed tables of the car catalogue and the shop: driving values per car and upgrade level,
// upgrade prices, car prices and currencies, and the shop's diamond amounts and gift-pack prices.
// Filled at compile time; never changed.

#include <array>

struct GameData {
    static constexpr int kCarCount = 11;   // car ids 0..10
    static constexpr int kLevelCount = 5;  // upgrade levels 0..4
    static constexpr int kUpgradeSteps = 4;

    using LevelRow = std::array<float, kLevelCount>;
    using PriceRow = std::array<int, kUpgradeSteps>;

    // Driving values, [car id][level]: top speed (km/h), braking (m/s per second), boost fuel
    // (units), acceleration (m/s per second).
    static const std::array<LevelRow, kCarCount> carSpeed;
    static const std::array<LevelRow, kCarCount> carBrake;
    static const std::array<LevelRow, kCarCount> carFuel;
    static const std::array<LevelRow, kCarCount> carAcc;

    // Upgrade prices, [car id][current level 0..3], in the car's upgrade currency.
    static const std::array<PriceRow, kCarCount> upMaxSpeed;
    static const std::array<PriceRow, kCarCount> upBrake;
    static const std::array<PriceRow, kCarCount> upFuel;
    static const std::array<PriceRow, kCarCount> upAcc;

    static const std::array<int, kCarCount> price;       // coins to buy each car
    static const std::array<int, kCarCount> coinsOrDia;  // upgrade currency: 0 coins, 1 diamonds

    static const std::array<int, 8> diamonds;      // diamonds of "30.diamonds" .. "1800.diamonds"
    static const std::array<float, 3> giftprices;  // displayed prices of the three gift packs
};
