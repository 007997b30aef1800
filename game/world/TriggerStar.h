#pragma once
// A contact-effect volume on the player's car: while a traffic car, a wall or the police car
// scrapes along it, one copy of the effect shows at the volume. The copy hides as soon as any of
// them leaves, even if another is still inside; players know the sparks that way, so it is kept.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class TriggerStar : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> starTemplate;  // the contact effect; set in the scene
    engine::GameObject* go = nullptr;                // the one copy, a hidden child of this object

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool Scrapes(const engine::Collider& other);
};
