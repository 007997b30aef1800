/*
 * Builds one record per car id and moves a single selection through them. Browsing looks up the
 * current car's index by pointer, steps it with wrap-around and stores the result in currentCar,
 * so looking at the next car also selects it. The vector owns the records; currentCar only points
 * into it.
 */
#include "game/core/CarManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/GameData.h"

CarManager* CarManager::Instance = nullptr;

CarManager::CarManager(int num) {
    Instance = this;
    Init(num);
}

CarManager::~CarManager() {
    if (Instance == this) Instance = nullptr;
}

void CarManager::Init(int num) {
    if (num > GameData::kCarCount) {
        engine::Log::Error("cars", std::to_string(num) + " car models given; the tables hold " +
                                       std::to_string(GameData::kCarCount) + ", the rest are left out");
        num = GameData::kCarCount;
    }
    // A record's position equals its car id; GameContext::GetDia relies on that when it unlocks
    // gift cars by index.
    for (int id = 0; id < num; ++id) cars.push_back(std::make_unique<Car>(id));
    if (cars.empty()) {
        engine::Log::Error("cars", "the start scene has no car models; the catalogue is empty");
        return;
    }
    currentCar = cars.front().get();
    cars.front()->Locked(false);  // the first car is always owned, also on a fresh install
    currentColor = currentCar->color;
}

int CarManager::IndexOfCurrent() const {
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i].get() == currentCar) return static_cast<int>(i);
    return -1;
}

Car* CarManager::GetNextCar() {
    if (cars.empty()) return nullptr;
    int i = IndexOfCurrent();
    currentCar = i < 0 ? cars.front().get() : cars[static_cast<size_t>(i + 1) % cars.size()].get();
    return currentCar;
}

Car* CarManager::GetPreCar() {
    if (cars.empty()) return nullptr;
    if (!currentCar) {
        currentCar = cars.front().get();
        return currentCar;
    }
    return GetLastCar();
}

Car* CarManager::GetLastCar() {
    if (cars.empty()) return nullptr;
    int i = IndexOfCurrent();
    int n = static_cast<int>(cars.size());
    // Adding n keeps the remainder from going negative: with 11 cars, index 0 gives (0 - 1 + 11) %
    // 11 = 10. No current car counts as index 0, so it also lands on the last car.
    currentCar = cars[static_cast<size_t>(((i < 0 ? 0 : i) - 1 + n) % n)].get();
    return currentCar;
}
