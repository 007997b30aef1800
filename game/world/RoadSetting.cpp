/*
 * Keeps the road going by moving one segment per call and advancing an index that wraps at the
 * end. It also publishes itself as the shared instance, through which cars copy the lane table
 * when they are created.
 */
#include "game/world/RoadSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/world/TriggerNextRoad.h"

// Beside the header's inline definition of RoadSetting::Instance, which cannot hold it.
static engine::StaticReset resetRoadSetting([] { RoadSetting::Instance = nullptr; });

void RoadSetting::Awake() {
    Instance = this;
    v.x = 0;
    v.y = 0;
}

void RoadSetting::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RoadSetting::SetNextRoad() {
    const int count = static_cast<int>(roads.size());
    if (count == 0 || currentRoad < 0 || currentRoad >= count || !roads[static_cast<size_t>(currentRoad)]) {
        engine::Log::Warning("world", "road loop has no segment " + std::to_string(currentRoad) + " to move");
        return;
    }
    if (count > 4) {
        for (engine::GameObject* road : roads)
            if (road) road->SetActive(true);
        // With 6 segments and index 0, this is 5: segments 0 and 5 end up hidden.
        const int before = currentRoad == 0 ? count - 1 : currentRoad - 1;
        roads[static_cast<size_t>(currentRoad)]->SetActive(false);
        if (roads[static_cast<size_t>(before)]) roads[static_cast<size_t>(before)]->SetActive(false);
    }
    engine::Transform& moved = roads[static_cast<size_t>(currentRoad)]->transform();
    // Only z is carried over; with distance 600, a segment at local z 100 goes to 700, or to -500
    // when b is set.
    v.z = moved.localPosition.z + (b ? -distance : distance);
    moved.localPosition = v;
    // With more than 4 segments the moved one is already hidden, so the search has to cover
    // inactive objects.
    for (TriggerNextRoad* trigger : moved.gameObject().GetComponentsInChildren<TriggerNextRoad>(true))
        trigger->Rearm();
    currentRoad = currentRoad + 1 >= count ? 0 : currentRoad + 1;
}
