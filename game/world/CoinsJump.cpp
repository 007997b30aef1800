#include "game/world/CoinsJump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void CoinsJump::Awake() {
    rect = gameObject().GetComponent<engine::RectTransform>();
    // Widgets are placed by their anchored position; that is their local position here.
    if (rect) pos = engine::Vector3(rect->anchoredPosition.x, rect->anchoredPosition.y, 0);
}

void CoinsJump::Update() {
    engine::Log::Info("game", "跳动 (the coins bounce)");
    timer += engine::Time::deltaTime();
    if (rect) rect->anchoredPosition = engine::Vector2(pos.x, pos.y + 20 * ac.Evaluate(timer));
}
