/*
 * Mirrors trigger enter and exit into a flag on the race manager and a colour on the HUD, each
 * skipped when its instance is absent, and retires the pickup by distance.
 */
#include "game/world/AddTime.h"

#include "engine/core/Color.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMgr.h"
#include "game/ui/GameInfoView.h"
#include "game/vehicle/LineCarControl.h"

namespace {

void SetAddTime(bool inside) {
    if (GameMgr* gm = GameMgr::Instance) gm->addTime = inside;
    if (GameInfoView* info = GameInfoView::Instance)
        info->imgTimeBg->color = inside ? engine::Color::green() : engine::Color::white();
}

}  // namespace

void AddTime::OnTriggerEnter(engine::Collider& /*other*/) {
    SetAddTime(true);
}

void AddTime::OnTriggerExit(engine::Collider& /*other*/) {
    SetAddTime(false);
}

void AddTime::Update() {
    LineCarControl* car = GameMgr::Instance ? GameMgr::Instance->lineCarControl.get() : nullptr;
    if (!car) return;
    // Pickup at z 100, car at z 151: -51 is below -50, so it goes.
    if (transform().position().z - car->transform().position().z < -kBehindUnits)
        gameObject().SetActive(false);
}
