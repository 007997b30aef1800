/*
 * Builds all traffic cars up front, then hands them out at random and takes them back by moving
 * pointers between two lists. Init has to run before the first GetAICar, which otherwise finds
 * nothing to give.
 */
#include "game/world/PoolW.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "game/world/CarAI.h"

// Beside the header's inline definition of PoolW::Instance, which cannot hold it.
static engine::StaticReset resetPoolW([] { PoolW::Instance = nullptr; });

void PoolW::Awake() {
    Instance = this;
}

void PoolW::OnDestroy() {
    // The check keeps a newer pool registered when an older one is destroyed after it.
    if (Instance == this) Instance = nullptr;
}

void PoolW::Init(const std::vector<std::shared_ptr<engine::Template>>& ais) {
    caraiActive.clear();
    caraiNoActive.clear();
    for (const std::shared_ptr<engine::Template>& t : ais) {
        if (!t) {
            engine::Log::Warning("world", "traffic template list holds an empty entry");
            continue;
        }
        for (int copy = 0; copy < 2; ++copy) {
            engine::GameObject* go = engine::Instantiate(*t);
            go->SetActive(false);
            if (CarAI* car = go->GetComponent<CarAI>())
                caraiNoActive.push_back(car);
            else
                engine::Log::Warning("world", "traffic template \"" + t->name + "\" has no CarAI; left out");
        }
    }
}

// Only activates the car; its speed and driving style are drawn separately, by
// CarAI::BeforeGetObject.
CarAI* PoolW::GetAICar() {
    if (caraiNoActive.empty()) return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(caraiNoActive.size()));
    CarAI* car = caraiNoActive[static_cast<size_t>(index)];
    // Removing the car before appending it to the other list keeps it in one list only.
    caraiNoActive.erase(caraiNoActive.begin() + index);
    caraiActive.push_back(car);
    car->gameObject().SetActive(true);
    return car;
}

void PoolW::HideAICar(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    for (size_t i = 0; i < caraiActive.size(); ++i) {
        if (&caraiActive[i]->gameObject() != go) continue;
        CarAI* car = caraiActive[i];
        caraiActive.erase(caraiActive.begin() + static_cast<std::ptrdiff_t>(i));
        caraiNoActive.push_back(car);
        // Returning at once matters: the erase has shifted the indices this loop runs on.
        return;
    }
}
