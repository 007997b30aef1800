#include "game/core/UIGameStart.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"

void UIGameStart::Awake() {
    CD_WIRED(g1, "UIGameStart", "wire the countdown's first object where the race screens are built");
    CD_WIRED(g2, "UIGameStart", "wire the countdown's second object where the race screens are built");
    CD_WIRED(g3, "UIGameStart", "wire the countdown's third object where the race screens are built");
}

void UIGameStart::Start() {
    engine::Time::SetTimeScale(1);
    StartCoroutine(Countdown(), "Countdown");
}

engine::Routine UIGameStart::Countdown() {
    ShowOnly(g1);
    co_await engine::WaitSeconds(kStepSeconds);
    ShowOnly(g2);
    co_await engine::WaitSeconds(kStepSeconds);
    ShowOnly(g3);
    co_await engine::WaitSeconds(kStepSeconds);
    GameMgr::Instance->start = true;
    gameObject().SetActive(false);
}

void UIGameStart::ShowOnly(engine::GameObject* shown) {
    for (engine::GameObject* g : {g1, g2, g3})
        if (g) g->SetActive(g == shown);
}
