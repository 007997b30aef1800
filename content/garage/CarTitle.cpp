#include "content/garage/CarTitle.h"

#include <iterator>
#include <string>

#include "game/core/CarManager.h"
#include "game/core/GameData.h"

namespace content {

namespace {

// One per car model, cheapest first: hatchbacks, saloons, a sports car, the people carrier, the
// motorbike, more sports cars and the two supercars (content/race/CarModels.cpp).
const char* const kNames[] = {"CITY HOPPER", "METRO",   "CRUISER", "CRUISER GT", "VIPER", "VOYAGER",
                              "STREET BIKE", "STINGER", "PHANTOM", "APEX",       "APEX R"};
static_assert(std::size(kNames) == GameData::kCarCount, "one display name per car id");

}  // namespace

const char* CarTitle::DisplayName(int id) {
    return id >= 0 && id < static_cast<int>(std::size(kNames)) ? kNames[id] : "CAR";
}

void CarTitle::Update() {
    CarManager* cars = CarManager::Instance;
    if (!cars || !cars->currentCar) return;
    const int id = cars->currentCar->id;
    if (txtName) txtName->text = DisplayName(id);
    if (txtIndex) txtIndex->text = std::to_string(id + 1) + " / " + std::to_string(cars->cars.size());
}

}  // namespace content
