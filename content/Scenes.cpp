#include "content/Scenes.h"

#include "content/Models.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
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
    engine::GameObject* context = engine::GameObject::Create("GameContext");
    context->AddComponent<LoadLevelUnDestroy>();
    auto* gameContext = context->AddComponent<GameContext>();
    gameContext->carModels = CarModels();
    gameContext->ais = TrafficTemplates();

    engine::GameObject::Create("Loader")->AddComponent<StartLoader>();
}

void BuildGarageScene() {
    // The garage's screens arrive with the garage itself; the scene exists so the flow reaches it.
    engine::GameObject::Create("GarageRoot");
}

}  // namespace

void RegisterContent() {
    engine::SceneManager::Register(kStartScene, BuildStartScene);
    engine::SceneManager::Register(kGarageScene, BuildGarageScene);
}

}  // namespace content
