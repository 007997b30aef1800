/*
 * Decides at the moment of entry whether traffic in front of the player ends the run. Start links
 * this volume and the car's LineCarControl in both directions. The callbacks keep the list that
 * Check searches, and IsCrash is a pure test on speeds and directions.
 */
#include "game/world/TriggerStarFont.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMgr.h"
#include "game/core/Tags.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/MusicName.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/CarAI.h"

using engine::Vector3;

namespace {

float DegreesBetween(const Vector3& a, const Vector3& b) {
    const float m = a.magnitude() * b.magnitude();
    // A zero-length vector has no direction; returning 0 avoids a division by zero and reads as
    // not oncoming.
    if (m < 1e-12f) return 0;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp.
    return std::acos(engine::Mathf::Clamp(Vector3::Dot(a, b) / m, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

bool ModeNo() {
    MapManager* maps = MapManager::Instance;
    return maps && maps->currentMap && maps->currentMap->type == Map::Type::No;
}

}  // namespace

bool TriggerStarFont::IsCrash(float playerSpeed, float trafficSpeed, const Vector3& forward,
                              const Vector3& trafficForward) {
    // Both limits are strict: player 30 against traffic 18 is a gap of 12 and a crash, while 28
    // against 18 is exactly 10 and is not.
    return playerSpeed - trafficSpeed > kCrashSpeedGap ||
           DegreesBetween(forward, trafficForward) > kOncomingDegrees;
}

void TriggerStarFont::Start() {
    engine::Transform* t = &transform();
    // Stops early at a null parent, so a shallow hierarchy ends in the warning.
    for (int level = 0; level < 3 && t; ++level) t = t->parent();
    if (t) lineCarControl = t->gameObject().GetComponent<LineCarControl>();
    if (lineCarControl)
        lineCarControl->tsf = this;
    else
        engine::Log::Warning("world",
                             "front crash volume \"" + gameObject().name + "\" has no car three levels up");
}

bool TriggerStarFont::Check(engine::GameObject* go) const {
    return std::find(cars.begin(), cars.end(), go) != cars.end();
}

void TriggerStarFont::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kTagAI)) return;
    engine::GameObject* car = &other.gameObject();
    // Recorded before the early returns, so Check knows the car even when this entry cannot crash.
    cars.push_back(car);

    GameMgr* gm = GameMgr::Instance;
    if (!gm || gm->over || ModeNo() || !lineCarControl) return;
    CarAI* ai = car->GetComponent<CarAI>();
    if (!ai) {
        engine::Log::Warning("world", "\"" + car->name + "\" is tagged AI but has no CarAI");
        return;
    }
    if (!IsCrash(lineCarControl->speed, ai->speed, transform().forward(), car->transform().forward())) return;

    if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::Collsion);
    if (lineCarControl->lineCarAudio) lineCarControl->lineCarAudio->source->Stop();
    // Set before the collision call, so a further entry returns at the over test above.
    gm->over = true;
    gm->CarCollisionOver(car);  // hides the car; its exit from this volume follows in this delivery
}

void TriggerStarFont::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kTagAI)) return;
    auto it = std::find(cars.begin(), cars.end(), &other.gameObject());
    if (it != cars.end()) cars.erase(it);
}
