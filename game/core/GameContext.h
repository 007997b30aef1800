#pragma once
// The start-up behaviour of the opening scene. When the engine creates the first one it creates the
// process-wide managers exactly once, records the package identifier, installs the host hook and
// sets the engine-wide settings. A later copy (the start scene loaded again) destroys its object.

#include <memory>
#include <string>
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

    // The grant of one confirmed purchase, by exact (case-sensitive) product id: a diamond pack adds
    // its diamonds and closes the shop into the garage; "removeads" removes adverts and the garage's
    // remove-ads button; a gift pack unlocks its cars, marks the pack owned and closes the shop into
    // the garage. An id that is no product grants nothing and tells the player nothing. Everything
    // granted is in the saved data before the message shows, so a game killed at the message keeps
    // it. A second grant of an owned pack grants again (no change) and says so again.
    void GetDia(const std::string& productId);
};
