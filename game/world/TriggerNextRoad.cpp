/*
 * Turns the player's entry into one step of the road loop.
 */
#include "game/world/TriggerNextRoad.h"

#include "engine/core/Assert.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/world/RoadSetting.h"

void TriggerNextRoad::Awake() {
    CD_ASSERT(RoadSetting::Instance, "TriggerNextRoad \"" + gameObject().name +
                                         "\" has no road loop: build the RoadSetting before its triggers");
}

void TriggerNextRoad::OnTriggerEnter(engine::Collider& other) {
    if (spent || !other.gameObject().CompareTag(kTagPlayer) || !RoadSetting::Instance) return;
    // Set before the call, because SetNextRoad may re-arm this very trigger, and setting it
    // afterwards would undo that.
    spent = true;
    RoadSetting::Instance->SetNextRoad();
}
