#include "content/race/NightLamps.h"

#include "content/race/MapLayout.h"
#include "game/progress/MapManager.h"
#include "game/world/RoadSetting.h"

namespace content {

bool NightLamps::LampsOn() {
    // The road service lives only while a race scene is loaded.
    const MapManager* maps = MapManager::Instance;
    if (!RoadSetting::Instance || !maps || !maps->currentMap) return false;
    return LayoutOf(maps->currentMap->Id()).headLightsOn;
}

void NightLamps::Awake() {
    const bool on = LampsOn();
    for (engine::GameObject* lamp : lamps)
        if (lamp) lamp->SetActive(on);
}

}  // namespace content
