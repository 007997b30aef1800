/*
 * Raises the driver's speed from stay callbacks; a volume with no parent, or whose parent carries
 * no CarAI, keeps a null driver and does nothing.
 */
#include "game/world/AISpeedTtigger.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/world/CarAI.h"

void AISpeedTtigger::Awake() {
    if (engine::Transform* parent = transform().parent()) carAI = parent->gameObject().GetComponent<CarAI>();
}

void AISpeedTtigger::OnTriggerStay(engine::Collider& other) {
    if (!carAI) return;
    if (other.gameObject().CompareTag(kTagAI)) carAI->speed += 4 * engine::Time::deltaTime();
}
