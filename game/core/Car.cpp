#include "game/core/Car.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/GameData.h"
#include "game/core/PlayShare.h"
#include "game/progress/PrefsStore.h"

namespace {

// The default paint of car `id`'s model, or white when the model has no paintable body.
engine::Color ModelPaint(int id) {
    GameContext* context = GameContext::gameContext;
    if (!context || id >= static_cast<int>(context->carModels.size())) return engine::Color::white();
    PlayShare* share = context->carModels[static_cast<size_t>(id)].get();
    if (!share || !share->bodyMaterial) {
        engine::Log::Warning("cars", "car model " + std::to_string(id) + " has no body material");
        return engine::Color::white();
    }
    return share->bodyMaterial->GetColor(Car::kDiffuseColor);
}

// A level as stored, within 0..4: the tables have five columns and every reader (race, garage, shop)
// indexes them with it. `wrong` collects what was out of range, for the car's one warning.
int StoredLevel(const char* prefix, int id, std::string& wrong) {
    const std::string key = Key(prefix, id);
    const int stored = PrefsStore::GetInt(key, 0);
    const int level = std::clamp(stored, 0, GameData::kLevelCount - 1);
    if (level != stored) {
        wrong += (wrong.empty() ? "" : ", ") + key + " = " + std::to_string(stored) + " read as " +
                 std::to_string(level);
    }
    return level;
}

// Stored levels are clamped when they are read, so a level out of range here was set by our own
// code: the garage must refuse an upgrade past 4.
void CheckLevel(int id, int level, const char* what) {
    CD_ASSERT(level >= 0 && level < GameData::kLevelCount,
              std::string("Car ") + std::to_string(id) + " has " + what + " " + std::to_string(level) +
                  "; levels run 0..4: set them through the level properties, which the garage must keep "
                  "from going past 4");
}

float AtLevel(const std::array<GameData::LevelRow, GameData::kCarCount>& table, int id, int level,
              const char* what) {
    CheckLevel(id, level, what);
    return table[static_cast<size_t>(id)][static_cast<size_t>(level)];
}

int NextPrice(const std::array<GameData::PriceRow, GameData::kCarCount>& table, int id, int level) {
    const auto& row = table[static_cast<size_t>(id)];
    if (level < 0 || level >= static_cast<int>(row.size())) return 0;
    return row[static_cast<size_t>(level)];
}

}  // namespace

Car::Car(int carId) : id(carId), name("CarOK" + std::to_string(carId)) {
    CD_ASSERT(
        id >= 0 && id < GameData::kCarCount,
        "Car " + std::to_string(id) + " has no row in the GameData tables; CarManager builds ids 0..10");
    locked = PrefsStore::GetBool(Key(STR_CARACTIVE, id), true);
    // The stored value stays as it is; only what the game reads from it is kept in range.
    std::string wrong;
    speedLevel = StoredLevel(INT_SPEEDLEVEL, id, wrong);
    brakeLevel = StoredLevel(INT_BRAKELEVEL, id, wrong);
    fuelLevel = StoredLevel(INT_FUELLEVEL, id, wrong);
    accLevel = StoredLevel(INT_ACCLEVEL, id, wrong);
    if (!wrong.empty()) {
        engine::Log::Warning("cars",
                             "car " + std::to_string(id) + " has stored levels outside 0..4 (" + wrong + ")");
    }
    color = PrefsStore::GetColor(name, ModelPaint(id));
    coinsOrDia = GameData::coinsOrDia[static_cast<size_t>(id)] == 0;
    price = GameData::price[static_cast<size_t>(id)];
}

void Car::Locked(bool value) {
    locked = value;
    PrefsStore::SetBool(Key(STR_CARACTIVE, id), value);
    PrefsStore::Flush();
}

void Car::SpeedLevel(int value) {
    CheckLevel(id, value, "speedLevel");
    speedLevel = value;
    PrefsStore::SetInt(Key(INT_SPEEDLEVEL, id), value);
}

void Car::BrakeLevel(int value) {
    CheckLevel(id, value, "brakeLevel");
    brakeLevel = value;
    PrefsStore::SetInt(Key(INT_BRAKELEVEL, id), value);
}

void Car::FuelLevel(int value) {
    CheckLevel(id, value, "fuelLevel");
    fuelLevel = value;
    PrefsStore::SetInt(Key(INT_FUELLEVEL, id), value);
}

void Car::AccLevel(int value) {
    CheckLevel(id, value, "accLevel");
    accLevel = value;
    PrefsStore::SetInt(Key(INT_ACCLEVEL, id), value);
}

float Car::MaxSpeed() const {
    return AtLevel(GameData::carSpeed, id, speedLevel, "speedLevel");
}
float Car::Brake() const {
    return AtLevel(GameData::carBrake, id, brakeLevel, "brakeLevel");
}
float Car::Fuel() const {
    return AtLevel(GameData::carFuel, id, fuelLevel, "fuelLevel");
}
float Car::Acc() const {
    return AtLevel(GameData::carAcc, id, accLevel, "accLevel");
}

int Car::NextSpeedCoins() const {
    return NextPrice(GameData::upMaxSpeed, id, speedLevel);
}
int Car::NextBrakeCoins() const {
    return NextPrice(GameData::upBrake, id, brakeLevel);
}
int Car::NextFuelCoins() const {
    return NextPrice(GameData::upFuel, id, fuelLevel);
}
int Car::NextAccCoins() const {
    return NextPrice(GameData::upAcc, id, accLevel);
}
