#pragma once
// One car of the catalogue: saved ownership, four upgrade levels and paint, and the driving
// values those levels select in GameData. Properties read as `Name()` and write as `Name(value)`;
// every write updates the record and the store together.

#include <string>

#include "engine/core/Color.h"

class Car {
public:
    static constexpr const char* STR_CARACTIVE = "C.active";  // + id: boolean, true while locked
    static constexpr const char* INT_SPEEDLEVEL = "INT_SPEEDLEVEL";
    static constexpr const char* INT_BRAKELEVEL = "INT_BRAKELEVEL";
    static constexpr const char* INT_FUELLEVEL = "INT_FUELLEVEL";
    static constexpr const char* INT_ACCLEVEL = "INT_ACCLEVEL";
    static constexpr const char* kDiffuseColor = "_DiffuseColor";

    explicit Car(int carId);

    int id;              // catalogue position; also the car model and the table row
    std::string name;    // "CarOK" + id; also the key of the saved paint
    bool locked = true;  // true while the player does not own the car
    int speedLevel = 0;  // upgrade levels 0..4; the driving values index the tables with them
    int brakeLevel = 0;
    int fuelLevel = 0;
    int accLevel = 0;
    engine::Color color;     // saved paint
    int price = 0;           // coins to buy the car
    bool coinsOrDia = true;  // upgrade currency: true coins, false diamonds

    // Ownership; a write is saved at once.
    bool Locked() const { return locked; }
    void Locked(bool value);

    // Upgrade levels, 0..4. Levels read from the store are clamped into that range with one warning
    // per car; a write outside it is a programmer error (the garage refuses upgrades past level 4).
    int SpeedLevel() const { return speedLevel; }
    void SpeedLevel(int value);
    int BrakeLevel() const { return brakeLevel; }
    void BrakeLevel(int value);
    int FuelLevel() const { return fuelLevel; }
    void FuelLevel(int value);
    int AccLevel() const { return accLevel; }
    void AccLevel(int value);

    // Driving values at the current levels.
    float MaxSpeed() const;  // km/h
    float Brake() const;     // m/s per second
    float Fuel() const;      // boost fuel units
    float Acc() const;       // m/s per second

    // Price of the next upgrade of a stat; 0 when the stat is at its top level.
    int NextSpeedCoins() const;
    int NextBrakeCoins() const;
    int NextFuelCoins() const;
    int NextAccCoins() const;

    bool CoinsOrDia() const { return coinsOrDia; }
};
