/*
 * Steps through the three countdown objects on a coroutine, then raises the flag on GameMgr and
 * switches itself off.
 */
#include "game/core/UIGameStart.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"

void UIGameStart::Awake() {
    constexpr const char* fix = "set it where the countdown is built";
    CD_WIRED(g1, "UIGameStart", fix);
    CD_WIRED(g2, "UIGameStart", fix);
    CD_WIRED(g3, "UIGameStart", fix);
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
    // Set before hiding, because this coroutine belongs to the object that the next line
    // deactivates.
    GameMgr::Instance->start = true;
    gameObject().SetActive(false);
}

void UIGameStart::ShowOnly(engine::GameObject* shown) {
    // Each call sets all three, so the previous object needs no separate hiding.
    for (engine::GameObject* g : {g1, g2, g3})
        if (g) g->SetActive(g == shown);
}
