/*
 * Rewrites only z from the car's on each fixed step, keeping the object's own x and y; without a
 * car nothing moves.
 */
#include "content/race/FollowCar.h"

#include "engine/core/GameObject.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"

namespace content {

void FollowCar::FixedUpdate() {
    const LineCarControl* car = GameMgr::Get().lineCarControl.get();
    if (!car) return;
    engine::Vector3 p = transform().position();
    p.z = car->transform().position().z + offsetZ;
    transform().SetPosition(p);
}

}  // namespace content
