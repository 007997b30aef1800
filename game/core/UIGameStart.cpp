#include "game/core/UIGameStart.h"

#include "engine/core/Time.h"
#include "game/core/GameMgr.h"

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
    GameMgr::Get().start = true;
    gameObject().SetActive(false);
}

void UIGameStart::ShowOnly(engine::GameObject* shown) {
    for (engine::GameObject* g : {g1, g2, g3})
        if (g) g->SetActive(g == shown);
}
