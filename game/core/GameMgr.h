#pragma once
// The race controller: the state of the current run and the operations the world, the HUD and the
// screens call when something happens. One instance for the process (created by start-up); every
// field lives across scenes.
//
// Contract: the fields that point into the race scene (the car, the spawner row, the near-miss
// volume, the camera mounts) are weak. They read as null once the scene that holds them is gone, so
// nothing outside a race has to clear them and no reader can reach a freed object.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

class LineCarControl;
class SpawnParent;

// Which garage screen the main menu opens when the garage scene is loaded.
enum class BackPanel { Normal = 0, Cars = 1, NextCar = 2, CarUP = 3, Gift = 4 };

class GameMgr {
public:
    static GameMgr* Instance;
    // The live manager. Start-up creates it before any scene runs, so a missing one is a programmer
    // error (asserted), never a state to handle. Tests may set `Instance` to one of their own.
    static GameMgr& Get() {
        CD_ASSERT(Instance, "GameMgr is not created: the start scene's GameContext creates it");
        return *Instance;
    }
    static inline BackPanel bp = BackPanel::Normal;

    GameMgr();
    ~GameMgr();
    GameMgr(const GameMgr&) = delete;
    GameMgr& operator=(const GameMgr&) = delete;

    std::string garageName = "Garage";  // scene the pause screen's quit loads
    float aiSpeed = 8;                  // lowest starting speed of traffic, units per second
    int aiNum = 15;                     // most traffic cars active at once
    int showGiftNum = 0;                // gift-pack offers made by the main menu this process (max 3)
    int tgcount = 0;                    // promotion pop-up requests this process
    bool police = false;                // police mode: traffic keeps to its lanes
    bool start = false;                 // the countdown has finished
    bool over = false;                  // the run has ended by a crash

    engine::Weak<LineCarControl> lineCarControl;       // the player's car
    engine::Weak<SpawnParent> spawnParent;             // the row of traffic spawners
    engine::Vector3 spawnParentTemp;                   // where the spawner row is put
    engine::Weak<engine::GameObject> triggerScoreCar;  // the near-miss volume
    // The crash picture's listener (the race scene's car sets it): told at a crash, with the traffic
    // car that was hit (or null) while that car still stands where it was hit, before it goes back
    // to the pool. Presentation only; it changes nothing of the run.
    std::function<void(engine::GameObject* hit)> crashShown;

    float currentSpeed = 0;  // displayed speed, km/h
    int score = 0;
    int coins = 0;            // coins earned in the run
    int coinsPaid = 0;        // of `coins`, those already in the wallet (paid at a crash before a continue)
    int miss = 0;             // near misses in the run
    float distance = 0;       // km
    float highSpeedAll = 0;   // seconds of the run at 80 km/h or more
    float highSpeedOnce = 0;  // seconds of the current unbroken stretch at 80 km/h or more
    int time = 60;            // whole seconds left (Timer mode)
    float timer = 1;          // fraction of the current second
    bool addTime = false;     // the car is inside a time pickup
    bool useFull = false;     // the boost button is held

    std::vector<engine::Weak<engine::Transform>> cameraParent;  // the four camera mounts
    int currentCameraParentIndex = 0;
    engine::Weak<engine::Transform> tran;  // the current camera mount
    engine::Vector3 follow3;               // the scene's own camera mount (view 2)

    // Race set-up and the per-step update (called by GamePlay).
    void InitPlayer();
    void GameUpdate(float dt);
    // Events.
    void UpdateScore();
    void CarTimeOver();
    void CarCollisionOver(engine::GameObject* obj = nullptr);
    void CarFull(bool b);
    void CarHorn();
    void SetCarRearLight(bool b);
    // Camera views.
    void SetCameraParent();
    void SetCameraParent(int index);
    void SetCarBodyRotate(int index);
    void ChangeCameraPosition(float dt);
    // HUD figures and the Timer mode's clock.
    void UpdateCurrentSpeed();
    void UpdateDistance(float dt);
    void UpdateTime(float dt);
    void HighSpeedOnce(float dt);
    // After the end of a run.
    void StartGame();
    void CotinueGame();
    void LoadMaps() {}
    void GameOver() {}

private:
    // Adds to the wallet what the run has earned since its last payout.
    void PayCoins();
};
