/*
 * Rewards near misses when traffic leaves the volume, adding to the shared GameMgr totals and
 * playing a clip that Start loads.
 */
#include "game/world/TriggerScore.h"

#include "engine/physics/Collider.h"
#include "game/core/GameMgr.h"
#include "game/core/ResManager.h"
#include "game/core/Tags.h"

void TriggerScore::Awake() {
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void TriggerScore::Start() {
    if (GameMgr* gm = GameMgr::Instance) gm->triggerScoreCar = &gameObject();
    if (audioSource && ResManager::Instance)
        audioSource->clip = ResManager::Get().LoadAsset<engine::AudioClip>(kClip);
}

void TriggerScore::OnTriggerExit(engine::Collider& other) {
    GameMgr* gm = GameMgr::Instance;
    if (!gm || !other.gameObject().CompareTag(kTagAI)) return;
    // Exactly 80 still counts; 79.9 does not.
    if (gm->currentSpeed < kNearMissKmh || gm->over) return;
    gm->score += 5;
    gm->coins += 14;
    gm->miss += 1;
    // Called after the three totals have changed, so it works from the new values.
    gm->UpdateScore();
    if (audioSource) audioSource->Play();
}
