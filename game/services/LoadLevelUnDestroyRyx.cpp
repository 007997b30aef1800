/*
 * Keeps the first object that wakes and destroys later ones.
 */
#include "game/services/LoadLevelUnDestroyRyx.h"

#include "engine/core/StaticReset.h"

engine::GameObject* LoadLevelUnDestroyRyx::Instance = nullptr;
static engine::StaticReset resetLoadLevelUnDestroyRyx([] { LoadLevelUnDestroyRyx::Instance = nullptr; });

void LoadLevelUnDestroyRyx::Awake() {
    if (Instance) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = &gameObject();
    engine::DontDestroyOnLoad(&gameObject());
}

void LoadLevelUnDestroyRyx::OnDestroy() {
    // A rejected duplicate can end up here too; the comparison keeps it from clearing the kept
    // object's pointer.
    if (Instance == &gameObject()) Instance = nullptr;
}
