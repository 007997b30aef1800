#pragma once
// The lamps a car lights only on a map that drives with its lights on (dusk and night): the low
// beams that throw a cone on the road, the glass that glows, the tail lights' glow. A behaviour on a
// car's root; at creation it shows or hides `lamps` for the race map now loaded and hides them
// anywhere else (the garage, a template's prototype, which is never created).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace content {

class NightLamps : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> lamps;  // set on the model

    // Whether the race map now loaded drives with lights on; false outside a race.
    static bool LampsOn();

    void Awake() override;
};

}  // namespace content
