/*
 * Shows and hides one contact effect, created hidden in Start and reused for later contacts. Both
 * callbacks filter through Scrapes, so other colliders neither show nor hide it.
 */
#include "game/world/TriggerStar.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"

bool TriggerStar::Scrapes(const engine::Collider& other) {
    const engine::GameObject& o = other.gameObject();
    return o.CompareTag(kTagAI) || o.CompareTag(kTagWall) || o.CompareTag(kTagPolice);
}

void TriggerStar::Start() {
    if (!starTemplate) {
        engine::Log::Warning("world", "contact effect \"" + gameObject().name + "\" has no template");
        // go stays null here, which turns both callbacks into no-ops.
        return;
    }
    go = engine::Instantiate(*starTemplate, &transform());
    go->SetActive(false);
}

void TriggerStar::OnTriggerEnter(engine::Collider& other) {
    if (!go || !Scrapes(other)) return;
    if (!go->activeSelf()) go->SetActive(true);
    // Repeated on each accepted entry, including while the effect already shows.
    go->transform().SetPosition(transform().position());
}

void TriggerStar::OnTriggerExit(engine::Collider& other) {
    if (go && Scrapes(other)) go->SetActive(false);
}
