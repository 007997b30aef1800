/*
 * Collects its child spawners once at creation, then drives them in that order.
 */
#include "game/world/SpawnParent.h"

#include "game/world/SpawnCar.h"

void SpawnParent::Awake() {
    spawnCars = gameObject().GetComponentsInChildren<::SpawnCar>();
}

void SpawnParent::SpawnCar() {
    for (::SpawnCar* spawner : spawnCars)
        if (spawner) spawner->Spawn();
}
