#include "content/Scenes.h"

#include <algorithm>
#include <string>

#include "content/Models.h"
#include "content/race/RaceScene.h"
#include "content/sounds/Sounds.h"
#include "content/race/TrafficModels.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/LoadLevelUnDestroy.h"
#include "game/progress/MapManager.h"

namespace content {

namespace {

struct RaceChoice {
    int map = 0, mode = 0, car = 0;
};
RaceChoice& Choice() {
    static RaceChoice choice;
    return choice;
}

// Opens the chosen race on the scene's first frame, after every manager exists, the way the map
// screen would: the car, the map and its mode, and the police flag that mode One sets.
class StartLoader : public engine::Behaviour {
public:
    void Start() override {
        const RaceChoice& c = Choice();
        if (CarManager* cars = CarManager::Instance; cars && c.car < static_cast<int>(cars->cars.size()))
            cars->currentCar = cars->cars[static_cast<size_t>(c.car)].get();
        if (MapManager* maps = MapManager::Instance) {
            maps->currentMap = maps->mapList[static_cast<size_t>(c.map)].get();
            maps->currentMap->type = static_cast<Map::Type>(c.mode);
            if (GameMgr::Instance) GameMgr::Instance->police = maps->currentMap->type == Map::Type::One;
        }
        engine::SceneManager::LoadScene("Play" + std::to_string(c.map));
    }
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
    // The garage's screens arrive with the garage itself; until then the scene sends the player
    // back to the race they left.
    engine::GameObject::Create("GarageRoot")->AddComponent<StartLoader>();
}

}  // namespace

void SetRaceChoice(int map, int mode, int car) {
    Choice() = {std::clamp(map, 0, 2), std::clamp(mode, 0, 3), std::clamp(car, 0, kCarModelCount - 1)};
}

void RegisterContent() {
    Choice() = {};  // a fresh process scope starts from the first race
    RegisterSounds();
    engine::Resources::Register("PoliceCar", [] { return PoliceCarTemplate(); });
    engine::SceneManager::Register(kStartScene, BuildStartScene);
    engine::SceneManager::Register(kGarageScene, BuildGarageScene);
    for (int map = 0; map < 3; ++map)
        engine::SceneManager::Register("Play" + std::to_string(map), [map] { BuildRaceScene(map); });
}

}  // namespace content
