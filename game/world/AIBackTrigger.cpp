/*
 * Switches a traffic car's brake lights as the player enters and leaves this volume. Other
 * colliders are ignored, and without a driver on the root nothing happens.
 */
#include "game/world/AIBackTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/world/CarAI.h"

void AIBackTrigger::Awake() {
    carAI = transform().root().gameObject().GetComponent<CarAI>();
}

void AIBackTrigger::OnTriggerEnter(engine::Collider& other) {
    if (carAI && other.gameObject().CompareTag(kTagPlayer)) carAI->RedLight(true);
}

void AIBackTrigger::OnTriggerExit(engine::Collider& other) {
    if (carAI && other.gameObject().CompareTag(kTagPlayer)) carAI->RedLight(false);
}
