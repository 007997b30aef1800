#include "game/world/TriggerNextRoad.h"

#include "engine/physics/Collider.h"
#include "game/world/RoadSetting.h"

void TriggerNextRoad::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && RoadSetting::Instance)
        RoadSetting::Instance->SetNextRoad();
}
