/*
 * Runs one reusable time pickup: Start makes a hidden copy, and Update shows it in a random lane
 * when the wait is over and the copy is inactive.
 */
#include "game/world/SpawnTime.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"
#include "game/world/RoadSetting.h"

void SpawnTime::Awake() {
    CD_WIRED(addTime, "SpawnTime", "give it the time pickup's template where the race scene is built");
    MapManager* maps = MapManager::Instance;
    if (maps && maps->currentMap && maps->currentMap->type == Map::Type::Timer) SetEnabled(true);
}

void SpawnTime::Start() {
    go = engine::Instantiate(*addTime);
    // Hidden at first, because Update treats an active copy as still in play.
    go->SetActive(false);
    if (RoadSetting::Instance) roadWay = RoadSetting::Instance->roadWay;
}

void SpawnTime::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= restartime || !go || go->activeSelf()) return;
    // The lane index drawn below needs four entries. Resetting the timer spaces the warning by
    // restartime instead of logging on each frame.
    if (roadWay.size() < 4) {
        engine::Log::Warning("world", "lane table has fewer than 4 lanes; no time pickup placed");
        timer = 0;
        return;
    }
    const int lane = engine::Random::Range(0, 4);
    const engine::Vector3 here = transform().position();
    pos = engine::Vector3(roadWay[static_cast<size_t>(lane)], here.y, here.z);
    go->SetActive(true);
    go->transform().SetPosition(pos);
    timer = 0;
}
