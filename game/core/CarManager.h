#pragma once
// The car catalogue: one Car per car model of the start-up context, in id order, and the car
// selected in the garage. Built once per process; records are never rebuilt.

#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Color.h"
#include "game/core/Car.h"

class CarManager {
public:
    static CarManager* Instance;
    // The live manager. Start-up creates it before any scene runs, so a missing one is a programmer
    // error (asserted), never a state to handle. Tests may set `Instance` to one of their own.
    static CarManager& Get() {
        CD_ASSERT(Instance, "CarManager is not created: the start scene's GameContext creates it");
        return *Instance;
    }

    explicit CarManager(int num);
    ~CarManager();
    CarManager(const CarManager&) = delete;
    CarManager& operator=(const CarManager&) = delete;

    std::vector<std::unique_ptr<Car>> cars;  // id order
    Car* currentCar = nullptr;               // raced next; car 0 after every start
    engine::Color currentColor;              // the paint being previewed in the garage

    void Init(int num);
    // Browsing, wrapping at both ends; the result becomes the current car.
    Car* GetNextCar();
    Car* GetPreCar();
    // A step back without the empty check: with no current car it selects the last car.
    Car* GetLastCar();
    bool IsFirstInit() const { return true; }

private:
    int IndexOfCurrent() const;
};
