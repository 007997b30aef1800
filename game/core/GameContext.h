#pragma once
// The start-up behaviour of the opening scene. When the engine creates the first one it creates the
// process-wide managers exactly once, records the package identifier, installs the host hook and
// sets the engine-wide settings. A later copy (the start scene loaded again) destroys its object.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"
#include "game/core/PlayShare.h"

class GameContext : public engine::Behaviour {
public:
    static GameContext* gameContext;
    static constexpr const char* kPackageName = "com.korvane.cardrive";

    // Set in the scene, at least one. Index = car id; each reads the PlayShare of a complete car model.
    std::vector<engine::Prefab<PlayShare>> carModels;
    // Set in the scene: the traffic templates the traffic pool is filled from.
    std::vector<std::shared_ptr<engine::Template>> ais;

    void Awake() override;
    void OnDestroy() override;
};
