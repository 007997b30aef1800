#include "game/world/TriggerNextRoad.h"

#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/world/RoadSetting.h"

void TriggerNextRoad::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kTagPlayer) && RoadSetting::Instance)
        RoadSetting::Instance->SetNextRoad();
}
