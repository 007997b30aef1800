#include "content/Scenes.h"

#include <optional>
#include <string>

#include "content/AdNetworks.h"
#include "content/Models.h"
#include "content/SocialService.h"
#include "content/garage/GaragePictures.h"
#include "content/garage/GarageScene.h"
#include "content/race/RaceScene.h"
#include "content/race/TrafficModels.h"
#include "content/sounds/Sounds.h"
#include "content/ui/PromoPictures.h"
#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "game/core/GameContext.h"
#include "game/core/LoadLevelUnDestroy.h"
#include "game/core/RaceChoice.h"
#include "game/progress/MapManager.h"
#include "game/services/LoadLevelUnDestroyRyx.h"
#include "game/services/RyxAds.h"
#include "game/services/RyxCheck.h"

namespace content {

namespace {

// The race the start scene opens once instead of the garage, if one was asked for.
std::optional<RaceChoice> pending;
engine::StaticReset resetPending([] { pending.reset(); });

// Opens the garage on the scene's first frame, after every manager exists; or, once, the race asked
// for on the command line, the way the map screen would. Later visits (the results screen's menu
// button comes through here) open the garage.
class StartLoader : public engine::Behaviour {
public:
    void Start() override {
        if (!pending) {
            engine::SceneManager::LoadScene(kGarageScene);
            return;
        }
        const RaceChoice race = *pending;
        pending.reset();
        race.Apply();
        engine::SceneManager::LoadScene("Play" + std::to_string(race.map));
    }
};

void BuildStartScene() {
    // The promotion display lives on its own kept object, made first so that the cached ad
    // identifiers are applied before any advert behaviour starts. Its Start owns the process's one
    // configuration request; a copy made by a later load of this scene goes before it starts.
    engine::GameObject* promo = engine::GameObject::Create("RyxAds");
    promo->AddComponent<LoadLevelUnDestroyRyx>();
    auto* display = promo->AddComponent<RyxAds>();
    display->gameImg = pictures::PromoGameImg();
    display->gameClose = pictures::PromoGameClose();
    promo->AddComponent<RyxCheck>();

    // The context runs before the guard: on a second load it must still thaw time in its own Awake
    // before the guard (or itself) removes the copy, and a destroyed object awakes nothing more.
    engine::GameObject* context = engine::GameObject::Create("GameContext");
    auto* gameContext = context->AddComponent<GameContext>();
    gameContext->carModels = CarModels();
    gameContext->ais = TrafficTemplates();
    context->AddComponent<LoadLevelUnDestroy>();
    // The advert networks and the game service live for the process with the context (a second
    // copy goes with it).
    if (!LoadLevelUnDestroy::Instance) {
        AdNetworks::Build(*context);
        SocialService::Build(*context);
    }

    engine::GameObject::Create("Loader")->AddComponent<StartLoader>();
}

void BuildGarageScene() {
    BuildGarage();
}

}  // namespace

void SetRaceChoice(int map, int mode, int car) {
    const RaceChoice choice{car, map, static_cast<Map::Type>(mode)};
    CD_ASSERT(RaceChoice::InRange(choice.car, choice.map, choice.mode),
              "content::SetRaceChoice: map " + std::to_string(map) + ", mode " + std::to_string(mode) +
                  ", car " + std::to_string(car) +
                  " is out of range; the command line checks the ranges first");
    pending = choice;
}

void RegisterContent(bool soundsHeard) {
    RegisterSounds(soundsHeard);
    pictures::RegisterPictures();
    engine::Resources::Register("PoliceCar", [] { return PoliceCarTemplate(); });
    engine::SceneManager::Register(kStartScene, BuildStartScene);
    engine::SceneManager::Register(kGarageScene, BuildGarageScene);
    for (int map = 0; map < MapManager::kMapCount; ++map)
        engine::SceneManager::Register("Play" + std::to_string(map), [map] { BuildRaceScene(map); });
}

}  // namespace content
