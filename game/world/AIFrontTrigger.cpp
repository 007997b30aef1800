/*
 * Looks up the driver on the hierarchy's root at creation, then lowers its speed in each stay
 * callback from a tagged collider; without a driver it does nothing.
 */
#include "game/world/AIFrontTrigger.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/world/CarAI.h"

void AIFrontTrigger::Awake() {
    carAI = transform().root().gameObject().GetComponent<CarAI>();
}

void AIFrontTrigger::OnTriggerStay(engine::Collider& other) {
    if (!carAI) return;
    if (other.gameObject().CompareTag(kTagAI) || other.gameObject().CompareTag(kTagPlayer))
        carAI->speed -= 4 * engine::Time::deltaTime();
}
