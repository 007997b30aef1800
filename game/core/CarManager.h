#pragma once
// The car catalogue: one Car per car model of the start-up context, in id order, and the car
// selected in the garage. Built once per process; records are never rebuilt.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "game/core/Car.h"

class CarManager {
public:
    static CarManager* Instance;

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
