#pragma once
// Shows the name of the car on the stand and its place in the catalogue ("3 / 11"). The garage
// screen has no text of its own for either; this reads CarManager's current car every frame, so it
// follows browsing, a return from a race and the results screen's next-car offer alike.

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace content {

class CarTitle : public engine::Behaviour {
public:
    engine::Text* txtName = nullptr;   // the car's display name
    engine::Text* txtIndex = nullptr;  // "place / count"

    // The display name of car model `id` (ids outside the catalogue read as "CAR").
    static const char* DisplayName(int id);

    void Update() override;
};

}  // namespace content
