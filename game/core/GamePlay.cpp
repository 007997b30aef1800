#include "game/core/GamePlay.h"

#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/GameR.h"
#include "game/core/PlayShare.h"
#include "game/core/ResManager.h"
#include "game/progress/SetManager.h"
#include "game/services/GameManager.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/PoliceCar.h"
#include "game/world/SpawnParent.h"

GamePlay* GamePlay::Instance = nullptr;
static engine::StaticReset resetGamePlay([] { GamePlay::Instance = nullptr; });

void GamePlay::Awake() {
    Instance = this;
    CD_WIRED(spawnParent, "GamePlay", "give it the scene's SpawnParent where the race scene is built");
    CD_WIRED(CameraFollow3, "GamePlay", "give it the scene's own camera mount where the race scene is built");
    CD_ASSERT(
        policeCar || (roads && !roadWay.empty()),
        "GamePlay has neither a police car nor the lane markers (roads, roadWay) for the one it creates: "
        "wire one of them where the race scene is built");
    // A scene's own police car is only handed the player; its lanes come with the scene.
    CD_ASSERT(!policeCar || (policeCar->road && !policeCar->roadWays.empty()),
              "the scene's PoliceCar has no lane markers (road, roadWays): wire them where the race scene is "
              "built");
}

void GamePlay::Start() {
    engine::Vector3 here = transform().position();
    follow = {here.x, here.y + kFollowHeight, kFollowBehind};
    GameMgr* gm = GameMgr::Instance;
    gm->over = false;
    // The race is the gameplay state for the host, however the scene was reached (a restart or the
    // start scene's direct load). Only the state: the advert step belongs to the map screen's
    // LoadGame on the way in, not to every restart.
    GameManager::SetGameState(GameStateRyx::GAMEPLAY);
    if (!CreateCar()) return;

    // The engine sound joins the mute registry so the sound setting reaches it.
    LineCarControl* car = gm->lineCarControl.get();
    if (car->lineCarAudio) SetManager::Get().audioList.emplace_back(car->lineCarAudio->source);
    if (SoundManager::Instance) SoundManager::Instance->StopBGM();
    gm->InitPlayer();
    PreparePolice();
}

bool GamePlay::CreateCar() {
    const Car* current = CarManager::Get().currentCar;
    const auto& models = GameContext::gameContext->carModels;
    if (!current || current->id < 0 || current->id >= static_cast<int>(models.size()) ||
        !models[current->id]) {
        engine::Log::Error("game", "the current car has no model; the race has no player car");
        return false;
    }
    const engine::Template& model = *models[static_cast<size_t>(current->id)].asset;
    engine::GameObject* carObject =
        engine::Instantiate(model, transform().position(), transform().rotation());
    auto* car = carObject->GetComponent<LineCarControl>();
    if (!car) {
        engine::Log::Error("game",
                           "car model " + model.name + " has no LineCarControl; the race has no player car");
        return false;
    }
    // Every copy of a model builds its own paint, so the race paints its copy with the colour the
    // player bought (the driver's-seat view shows the same body).
    if (auto* share = carObject->GetComponent<PlayShare>(); share && share->bodyMaterial)
        share->bodyMaterial->SetColor("_DiffuseColor", current->color);
    spawnParent->play = carObject;
    GameMgr::Get().lineCarControl = car;
    GameMgr::Get().spawnParent = spawnParent;
    return true;
}

void GamePlay::PreparePolice() {
    LineCarControl* car = GameMgr::Get().lineCarControl.get();
    // A police car placed in the scene chases from the first frame; a created one waits for 80 km/h.
    if (policeCar) {
        policeCar->player = car;
        return;
    }
    auto blueprint = ResManager::Get().LoadAsset<engine::Template>("PoliceCar");
    if (!blueprint) {
        engine::Log::Warning("game", "no \"PoliceCar\" resource; this race has no police");
        return;
    }
    engine::GameObject* copy =
        engine::Instantiate(*blueprint, transform().position(), transform().rotation());
    policeCar = copy->GetComponent<PoliceCar>();
    if (!policeCar) {
        engine::Log::Warning("game", "the \"PoliceCar\" resource has no PoliceCar; this race has no police");
        engine::Destroy(copy);
        return;
    }
    policeCar->road = roads;
    policeCar->roadWays = roadWay;
    policeCar->player = car;
    copy->SetActive(false);
}

void GamePlay::FixedUpdate() {
    GameMgr::Get().GameUpdate(engine::Time::deltaTime());
    ActivatePolice();
}

void GamePlay::ActivatePolice() {
    LineCarControl* car = GameMgr::Get().lineCarControl.get();
    if (!car || !policeCar || car->CurrentSpeed() < kPoliceSpeedKmh) return;
    engine::GameObject& police = policeCar->gameObject();
    if (police.activeSelf()) return;
    policeCar->speed = kPoliceStartSpeed;
    police.SetActive(true);
    engine::Vector3 here = transform().position();
    police.transform().SetPosition({here.x, here.y, car->transform().position().z - kPoliceBehindUnits});
}

void GamePlay::OnDestroy() {
    // The race controller's references into this scene are weak and go null with it.
    if (Instance == this) Instance = nullptr;
}
