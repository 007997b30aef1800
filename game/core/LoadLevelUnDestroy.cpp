/*
 * The first copy to wake claims the static pointer and survives scene loads; a later one destroys
 * its own object.
 */
#include "game/core/LoadLevelUnDestroy.h"

#include "engine/core/StaticReset.h"

engine::GameObject* LoadLevelUnDestroy::Instance = nullptr;
static engine::StaticReset resetLoadLevelUnDestroy([] { LoadLevelUnDestroy::Instance = nullptr; });

void LoadLevelUnDestroy::Awake() {
    if (Instance) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = &gameObject();
    engine::DontDestroyOnLoad(&gameObject());
}

void LoadLevelUnDestroy::OnDestroy() {
    // A rejected duplicate also ends here and must not clear the survivor's claim.
    if (Instance == &gameObject()) Instance = nullptr;
}
