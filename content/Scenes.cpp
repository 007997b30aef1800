#include "content/Scenes.h"

#include <string>

#include "content/Models.h"
#include "content/race/RaceScene.h"
#include "content/sounds/Sounds.h"
#include "content/race/TrafficModels.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/core/GameContext.h"
#include "game/core/LoadLevelUnDestroy.h"

namespace content {

namespace {

// Opens the garage on the start scene's first frame, after every manager exists.
class StartLoader : public engine::Behaviour {
public:
    void Start() override { engine::SceneManager::LoadScene(kGarageScene); }
};

void BuildStartScene() {
    // The context runs before the guard: on a second load it must still thaw time in its own Awake
    // before the guard (or itself) removes the copy, and a destroyed object awakes nothing more.
    engine::GameObject* context = engine::GameObject::Create("GameContext");
    auto* gameContext = context->AddComponent<GameContext>();
    gameContext->carModels = CarModels();
    gameContext->ais = TrafficTemplates();
    context->AddComponent<LoadLevelUnDestroy>();

    engine::GameObject::Create("Loader")->AddComponent<StartLoader>();
}

void BuildGarageScene() {
    // The garage's screens arrive with the garage itself; the scene exists so the flow reaches it.
    engine::GameObject::Create("GarageRoot");
}

}  // namespace

void RegisterContent() {
    RegisterSounds();
    engine::Resources::Register("PoliceCar", [] { return PoliceCarTemplate(); });
    engine::SceneManager::Register(kStartScene, BuildStartScene);
    engine::SceneManager::Register(kGarageScene, BuildGarageScene);
    for (int map = 0; map < 3; ++map)
        engine::SceneManager::Register("Play" + std::to_string(map), [map] { BuildRaceScene(map); });
}

}  // namespace content
