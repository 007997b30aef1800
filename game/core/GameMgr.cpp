#include "game/core/GameMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GamePlay.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/services/GameManager.h"
#include "game/ui/GameInfoView.h"
#include "game/ui/GameView.h"
#include "game/ui/OverView.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/PoolW.h"
#include "game/world/SpawnParent.h"

GameMgr* GameMgr::Instance = nullptr;
// The instance is cleared by its destructor; the garage screen to open outlives runs, not processes.
static engine::StaticReset resetGameMgr([] { GameMgr::bp = BackPanel::Normal; });

namespace {

constexpr float kHighSpeedKmh = 80;  // displayed speed that counts as high speed
constexpr float kBoostKmh = 20;      // top speed added while boosting
constexpr float kRefuelPerSecond = 0.1f;
constexpr float kCameraGlideRate = 10;
constexpr float kCameraSettled = 0.001f;  // units from the mount at which the glide stops
constexpr float kSpawnAheadUnits = 100;
// Seconds of float residue the clock ignores: fifty steps of 0.02f leave 1e-8 of a second over,
// which would stretch every second of the Timer mode to 51 steps (a 60 s run to 61.2 s).
constexpr float kClockSlack = 1e-4f;

void SetShown(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

Map::Type CurrentMode() {
    return MapManager::Get().currentMap->type;
}

// Offers a run's score to the best score of a mode with records (kept only when higher); returns
// that best score.
int OfferBestScore(Map::Type mode, int runScore) {
    PlayerManager& player = *PlayerManager::Instance;
    switch (mode) {
        case Map::Type::One:
            player.Score0(runScore);
            return player.Score0();
        case Map::Type::Two:
            player.Score1(runScore);
            return player.Score1();
        default:
            player.Score2(runScore);
            return player.Score2();
    }
}

// The car is an ordinary solid body again, as before a crash made it a kinematic ghost.
void MakeSolid(LineCarControl& car) {
    if (car.rigi) car.rigi->isKinematic = false;
    if (car.collider) car.collider->isTrigger = false;
}

}  // namespace

GameMgr::GameMgr() {
    Instance = this;
}

GameMgr::~GameMgr() {
    if (Instance == this) Instance = nullptr;
}

// ---- Race set-up -------------------------------------------------------------------------------

void GameMgr::InitPlayer() {
    bp = BackPanel::Cars;
    start = false;
    useFull = false;
    time = 60;
    timer = 1;
    score = 0;
    coins = 0;
    coinsPaid = 0;
    miss = 0;
    distance = 0;
    highSpeedAll = 0;
    highSpeedOnce = 0;
    LineCarControl* car = lineCarControl.get();
    if (!car) {
        engine::Log::Error("game", "InitPlayer without a player car");
        return;
    }

    // Driving values of the current car; the boost tank starts full.
    const Car* current = CarManager::Get().currentCar;
    car->MaxSpeed = current->MaxSpeed();
    car->Brake = current->Brake();
    car->Acc = current->Acc();
    car->Fuel = current->Fuel();

    // Rear mirror: only this car's, shown as the setting says.
    SetManager* sets = SetManager::Instance;
    sets->mirrorList.clear();
    if (car->backCamera) sets->mirrorList.emplace_back(car->backCamera);
    sets->SetUseMirrors(sets->UseMirrors());

    // Camera views: a motorbike always starts in view 0.
    GamePlay* play = GamePlay::Instance;
    cameraParent = {car->cameraFollow1, car->cameraFollow2, play ? play->CameraFollow3 : nullptr,
                    car->cameraFollow3};
    int view = car->isMoto ? 0 : sets->CameraType();
    if (view < 0 || view >= static_cast<int>(cameraParent.size())) {
        engine::Log::Warning("game",
                             "stored camera type " + std::to_string(view) + " is not a view; using view 0");
        view = 0;
    }
    currentCameraParentIndex = view;
    tran = cameraParent[static_cast<size_t>(view)];
    SetCarBodyRotate(view);
    if (play) follow3 = play->follow;

    // Race HUD.
    if (GameView::Instance) GameView::Instance->UpdateImgFull(car->Fuel);
    if (PauseView::Instance) PauseView::Instance->SetDefController();
    if (GameInfoView* info = GameInfoView::Instance)
        info->imgTime->gameObject().SetActive(CurrentMode() == Map::Type::Timer);

    MakeSolid(*car);
    car->useFull = false;
    if (InputSystem::Instance) InputSystem::Instance->lineCarControl = car;
    spawnParentTemp = car->transform().position();
    if (PoolW::Instance) PoolW::Instance->Init(GameContext::gameContext->ais);
}

// ---- Per physics step --------------------------------------------------------------------------

void GameMgr::GameUpdate(float dt) {
    LineCarControl* car = lineCarControl.get();
    if (!car) return;
    const engine::Vector3 carPos = car->transform().position();

    // Speed and the high-speed timers.
    currentSpeed = car->CurrentSpeed();
    if (currentSpeed >= kHighSpeedKmh) highSpeedAll += dt;
    HighSpeedOnce(dt);
    if (triggerScoreCar) triggerScoreCar->transform().SetPosition(carPos);

    // Boost fuel. While boosting the car's own step drains the same again, so a boost burns 2 units
    // per second; the tank refills only while the button is up.
    if (!useFull) {
        car->Fuel = std::min(car->Fuel + kRefuelPerSecond * dt, CarManager::Get().currentCar->Fuel());
        if (GameView::Instance) GameView::Instance->UpdateImgFull(car->Fuel);
    } else if (car->Fuel > 0) {
        car->Fuel -= dt;
        if (GameView::Instance) GameView::Instance->UpdateImgFull(car->Fuel);
    }
    UpdateCurrentSpeed();

    // View 2's mount keeps its x and y and stays a fixed distance behind the car.
    if (GamePlay* play = GamePlay::Instance) {
        follow3.z = carPos.z - play->follow.z;
        play->CameraFollow3->SetPosition(follow3);
    }

    // The spawner row rides ahead of the car; it spawns only once the run is under way.
    spawnParentTemp.z = carPos.z + kSpawnAheadUnits;
    if (spawnParent) {
        spawnParent->transform().SetPosition(spawnParentTemp);
        if (start) spawnParent->SpawnCar();
    }

    float originZ = GamePlay::Instance ? GamePlay::Instance->transform().position().z : 0;
    distance = (carPos.z - originZ) * 0.001f;
    UpdateDistance(dt);
    ChangeCameraPosition(dt);
}

void GameMgr::HighSpeedOnce(float dt) {
    GameInfoView* info = GameInfoView::Instance;
    if (currentSpeed >= kHighSpeedKmh) {
        highSpeedOnce += dt;
        if (info) {
            info->UpdateHighSpeed(highSpeedOnce);
            info->ShowOrHideHighSpeed(true);
        }
    } else {
        highSpeedOnce = 0;
        if (info) info->ShowOrHideHighSpeed(false);
    }
}

void GameMgr::UpdateCurrentSpeed() {
    GameInfoView* info = GameInfoView::Instance;
    if (!info) return;
    info->UpdateCurrentSpeed(currentSpeed);
    if (LineCarControl* car = lineCarControl.get())
        info->txtCurrentGear->text = std::to_string(car->m_GearNum + 1);
}

void GameMgr::UpdateDistance(float dt) {
    if (CurrentMode() == Map::Type::Timer) UpdateTime(dt);
}

void GameMgr::UpdateTime(float dt) {
    // A run that a crash has ended keeps its clock still, so the clock cannot end it a second time
    // (and pay its coins twice) behind the crash page; a continued run counts on.
    if (over) return;
    GameInfoView* info = GameInfoView::Instance;
    if (addTime) {
        timer += dt * 5;
        if (timer >= 1 - kClockSlack) {
            time += 1;
            timer -= 1;
            if (info) info->txtTime->text = std::to_string(time);
        }
        return;
    }
    timer -= dt;
    if (timer > kClockSlack) return;
    time -= 1;
    timer = 1;
    if (info) info->txtTime->text = std::to_string(time);
    if (time <= 0) CarTimeOver();
}

void GameMgr::ChangeCameraPosition(float dt) {
    if (!lineCarControl || !lineCarControl->cameraContnier || !tran) return;
    engine::Transform& carrier = *lineCarControl->cameraContnier;
    if (carrier.parent() != tran) {
        carrier.SetParent(tran.get(), true);
        return;
    }
    if (carrier.localPosition.magnitude() <= kCameraSettled) return;
    carrier.localPosition =
        engine::Vector3::Lerp(carrier.localPosition, engine::Vector3::zero(), dt * kCameraGlideRate);
    carrier.SetRotation(
        engine::Quaternion::Slerp(carrier.rotation(), tran->rotation(), dt * kCameraGlideRate));
}

// ---- Events ------------------------------------------------------------------------------------

void GameMgr::UpdateScore() {
    if (GameInfoView::Instance) GameInfoView::Instance->UpdateScore(score);
}

void GameMgr::CarTimeOver() {
    int best = OfferBestScore(Map::Type::Timer, score);
    PayCoins();
    if (OverView* results = OverView::Instance) {
        results->UpdateOverInfo(score, coins, best, distance, static_cast<float>(miss), highSpeedAll);
        results->Show2();
    }
}

void GameMgr::CarCollisionOver(engine::GameObject* obj) {
    if (lineCarControl) SetShown(lineCarControl->fontLight, false);

    // The mode's best score and the wallet; the mode without records stores and pays nothing.
    if (CurrentMode() != Map::Type::No) {
        int best = OfferBestScore(CurrentMode(), score);
        PayCoins();
        if (OverView::Instance)
            OverView::Instance->UpdateOverInfo(score, coins, best, distance, static_cast<float>(miss),
                                               highSpeedAll);
    }

    if (crashShown) crashShown(obj);
    if (obj && PoolW::Instance) PoolW::Instance->HideAICar(obj);
    GameManager::GameOver([] {
        if (OverView::Instance) OverView::Instance->ShowPanel();
    });
}

void GameMgr::PayCoins() {
    // A run pays what it earned since its last payout; `coins` keeps the whole run for the results.
    PlayerManager::Get().AddCoins(coins - coinsPaid);
    coinsPaid = coins;
}

void GameMgr::CarFull(bool b) {
    LineCarControl* car = lineCarControl.get();
    if (!car) return;
    car->useFull = b;
    if (b) {
        if (car->Fuel > 0) {
            if (car->fullAudioSource) car->fullAudioSource->Play();
            car->MaxSpeed += kBoostKmh;
            SetShown(car->flame, true);
        } else {
            car->useFull = false;
        }
        return;
    }
    if (car->fullAudioSource) car->fullAudioSource->Stop();
    SetShown(car->flame, false);
    // A tank that ran dry during the boost has already had the 20 taken back by the car's own step.
    if (car->Fuel > 0) car->MaxSpeed -= kBoostKmh;
}

void GameMgr::CarHorn() {
    if (lineCarControl && lineCarControl->fontLight) {
        engine::GameObject* lights = lineCarControl->fontLight;
        lights->SetActive(!lights->activeSelf());
    }
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio("Car_Horn2");
}

void GameMgr::SetCarRearLight(bool b) {
    if (lineCarControl) SetShown(lineCarControl->rearLight, b);
}

// ---- Camera views ------------------------------------------------------------------------------

void GameMgr::SetCameraParent() {
    if (cameraParent.empty()) return;
    currentCameraParentIndex += 1;
    if (currentCameraParentIndex >= static_cast<int>(cameraParent.size())) currentCameraParentIndex = 0;
    tran = cameraParent[static_cast<size_t>(currentCameraParentIndex)];
    SetCarBodyRotate(currentCameraParentIndex);
}

void GameMgr::SetCameraParent(int index) {
    if (index < 0 || index >= static_cast<int>(cameraParent.size())) {
        engine::Log::Warning("game", "camera view " + std::to_string(index) + " does not exist");
        return;
    }
    tran = cameraParent[static_cast<size_t>(index)];
    SetCarBodyRotate(index);
}

void GameMgr::SetCarBodyRotate(int index) {
    LineCarControl* car = lineCarControl.get();
    if (!car) return;
    switch (index) {
        case 0:
            car->bodyRotationY = 3;
            car->bodyRotationX = 0;
            car->bodyRotationZ = car->isMoto ? -5.0f : 1.5f;
            break;
        case 1:
        case 4:  // kept: index 4 has always tilted like view 1
            car->bodyRotationY = 4;
            car->bodyRotationX = 2;
            car->bodyRotationZ = 4;
            break;
        case 2:
            car->bodyRotationY = 5;
            car->bodyRotationX = 2;
            car->bodyRotationZ = 4;
            break;
        default:  // view 3 keeps the previous view's tilt; other indices change nothing
            break;
    }
}

// ---- After the end of a run --------------------------------------------------------------------

void GameMgr::StartGame() {
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    if (PauseView::Instance) PauseView::Instance->SetDefController();
    if (lineCarControl) MakeSolid(*lineCarControl);
    time = 60;
    timer = 1;
    score = 0;
    coins = 0;
    coinsPaid = 0;
    distance = 0;
    highSpeedAll = 0;
    highSpeedOnce = 0;
    over = false;
}

void GameMgr::CotinueGame() {
    if (GameInfoView::Instance) GameInfoView::Instance->ShowPanel();
    if (GameView::Instance) GameView::Instance->ShowPanel();
    engine::Time::SetTimeScale(1);
    over = false;
    LineCarControl* car = lineCarControl.get();
    if (!car) return;
    if (car->Body) car->Body->localPosition = engine::Vector3::zero();
    MakeSolid(*car);
    if (car->lineCarAudio) car->lineCarAudio->source->Play();
}
