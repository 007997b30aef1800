/*
 * Clears what falls behind by tag; switching the pickup off is what lets SpawnTime place it again.
 */
#include "game/world/TriggerHideCar.h"

#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/world/PoolW.h"

void TriggerHideCar::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag(kTagAI) && PoolW::Instance) PoolW::Instance->HideAICar(&go);
    if (go.CompareTag(kTagAddTime)) go.SetActive(false);
}
