#include "game/ui/CountdownGo.h"

#include "game/core/GameMgr.h"

void CountdownGo::Start() {
    if (!go) return;
    go->SetActive(false);
    StartCoroutine(Show(), "Show");
}

engine::Routine CountdownGo::Show() {
    // From a run not yet under way to one under way: a restart may find the last run's flag still set.
    co_await engine::WaitUntil([] { return !GameMgr::Get().start; });
    co_await engine::WaitUntil([] { return GameMgr::Get().start; });
    go->SetActive(true);
    co_await engine::WaitSeconds(kShowSeconds);
    go->SetActive(false);
}
