#pragma once
// The traffic pool: every traffic car a race can show is created once, inactive, when the player's
// car is set up; from then on cars only move between the two lists.
//
// Contract:
// - After Init each pooled car is in exactly one list: an active car's object is active, an
//   inactive car's object is inactive. The pool holds two cars of every template.
// - GetAICar returns null when no inactive car is left (fewer templates than half the cap); the
//   spawner then skips its placement.
// - HideAICar deactivates first, so a car inside trigger volumes sends its exits before it is
//   listed as inactive; an object the pool does not list as active is only deactivated.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class CarAI;

class PoolW : public engine::Behaviour {
public:
    static inline PoolW* Instance = nullptr;

    std::vector<CarAI*> caraiActive;    // traffic cars on the road
    std::vector<CarAI*> caraiNoActive;  // inactive traffic cars ready for use

    // Drops any earlier lists and makes two inactive copies of each template, in order.
    void Init(const std::vector<std::shared_ptr<engine::Template>>& ais);
    // A random inactive car, now active and listed last among the active ones; null when none is left.
    CarAI* GetAICar();
    // Returns the car whose object is `go` to the pool.
    void HideAICar(engine::GameObject* go);

    void Awake() override;
    void OnDestroy() override;
};
