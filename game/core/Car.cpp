#include "game/core/Car.h"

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

int NextPrice(const std::array<GameData::PriceRow, GameData::kCarCount>& table, int id, int level) {
    const auto& row = table[static_cast<size_t>(id)];
    if (level < 0 || level >= static_cast<int>(row.size())) return 0;
    return row[static_cast<size_t>(level)];
}

}  // namespace

Car::Car(int carId) : id(carId), name("CarOK" + std::to_string(carId)) {
    locked = PrefsStore::GetBool(Key(STR_CARACTIVE, id), true);
    speedLevel = PrefsStore::GetInt(Key(INT_SPEEDLEVEL, id), 0);
    brakeLevel = PrefsStore::GetInt(Key(INT_BRAKELEVEL, id), 0);
    fuelLevel = PrefsStore::GetInt(Key(INT_FUELLEVEL, id), 0);
    accLevel = PrefsStore::GetInt(Key(INT_ACCLEVEL, id), 0);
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
    speedLevel = value;
    PrefsStore::SetInt(Key(INT_SPEEDLEVEL, id), value);
}

void Car::BrakeLevel(int value) {
    brakeLevel = value;
    PrefsStore::SetInt(Key(INT_BRAKELEVEL, id), value);
}

void Car::FuelLevel(int value) {
    fuelLevel = value;
    PrefsStore::SetInt(Key(INT_FUELLEVEL, id), value);
}

void Car::AccLevel(int value) {
    accLevel = value;
    PrefsStore::SetInt(Key(INT_ACCLEVEL, id), value);
}

float Car::MaxSpeed() const { return GameData::carSpeed[static_cast<size_t>(id)][static_cast<size_t>(speedLevel)]; }
float Car::Brake() const { return GameData::carBrake[static_cast<size_t>(id)][static_cast<size_t>(brakeLevel)]; }
float Car::Fuel() const { return GameData::carFuel[static_cast<size_t>(id)][static_cast<size_t>(fuelLevel)]; }
float Car::Acc() const { return GameData::carAcc[static_cast<size_t>(id)][static_cast<size_t>(accLevel)]; }

int Car::NextSpeedCoins() const { return NextPrice(GameData::upMaxSpeed, id, speedLevel); }
int Car::NextBrakeCoins() const { return NextPrice(GameData::upBrake, id, brakeLevel); }
int Car::NextFuelCoins() const { return NextPrice(GameData::upFuel, id, fuelLevel); }
int Car::NextAccCoins() const { return NextPrice(GameData::upAcc, id, accLevel); }
