#include "app/Autopilot.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/GameMgr.h"
#include "game/ui/GameView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarControl.h"

void Autopilot::Update() {
    GameMgr* mgr = GameMgr::Instance;
    InputSystem* input = InputSystem::Instance;
    if (!mgr || !input || !mgr->lineCarControl || !mgr->start || mgr->over) return;
    if (!input->arrowInput) input->SwitchController(InputSystem::kArrows);  // the race's, not the store's
    if (!throttleHeld) {
        input->Accel(true);
        throttleHeld = true;
    }
    sinceDecision += engine::Time::deltaTime();
    if (targetLane < 0 || sinceDecision >= decideSeconds) {
        sinceDecision = 0;
        ChooseLane();
    }
    Steer();
    Boost();
}

float Autopilot::FreeRoad(int lane) const {
    const LineCarControl& car = *GameMgr::Get().lineCarControl;
    engine::Vector3 p = car.transform().position();
    // From well behind the car, so a car alongside in the next lane counts as no free road at all.
    engine::Vector3 origin{laneX[static_cast<size_t>(lane)], 0.8f, p.z - kBehind};
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, engine::Vector3::forward(), hit, lookAhead + kBehind, rayMask,
                                 &car.transform()))
        return hit.distance - kBehind;
    return lookAhead;
}

void Autopilot::ChooseLane() {
    const float carX = GameMgr::Get().lineCarControl->transform().position().x;
    int nearest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(laneX[static_cast<size_t>(i)] - carX) <
            std::fabs(laneX[static_cast<size_t>(nearest)] - carX))
            nearest = i;
    if (targetLane < 0) targetLane = nearest;
    // Only neighbouring lanes are candidates: crossing several at once is how it would crash. A lane
    // closing in faster than it can brake for makes any freer neighbour worth it.
    const float speed = GameMgr::Get().lineCarControl->speed;
    const float current = FreeRoad(targetLane);
    const bool urgent = current < speed * reactSeconds + kBehind;
    int best = targetLane;
    float bestRoad = current + (urgent ? 0.0f : switchMargin);
    for (int lane : {nearest - 1, nearest, nearest + 1}) {
        if (lane < 0 || lane > 3 || lane == targetLane) continue;
        float road = FreeRoad(lane);
        if (road > kBehind * 0.5f && road > bestRoad) {
            best = lane;
            bestRoad = road;
        }
    }
    targetLane = best;
    // Boxed in: brake (the throttle stays held, as a player would) until the lane opens again.
    const bool brake = urgent && best == targetLane && current < speed * reactSeconds * 0.6f + kBehind;
    if (brake != braking) {
        InputSystem::Instance->Brake(brake);
        braking = brake;
    }
}

void Autopilot::Steer() {
    InputSystem& input = *InputSystem::Instance;
    float dx =
        laneX[static_cast<size_t>(targetLane)] - GameMgr::Get().lineCarControl->transform().position().x;
    input.right = dx > steerDeadband;
    input.left = dx < -steerDeadband;
}

void Autopilot::Boost() {
    GameView* view = GameView::Instance;
    const LineCarControl& car = *GameMgr::Get().lineCarControl;
    if (!view) return;
    if (!boosting && !braking && car.Fuel >= boostFrom) {
        view->UseFull(true);
        boosting = true;
    } else if (boosting && (!car.useFull || braking)) {
        view->UseFull(false);  // the tank ran dry, or the road closed: let go of the button
        boosting = false;
    }
}
