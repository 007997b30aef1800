#include "content/race/FollowCar.h"

#include "engine/core/GameObject.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"

namespace content {

void FollowCar::FixedUpdate() {
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr || !mgr->lineCarControl) return;
    engine::Vector3 p = transform().position();
    p.z = mgr->lineCarControl->transform().position().z + offsetZ;
    transform().SetPosition(p);
}

}  // namespace content
