#pragma once
// The race scene's set-up and per-step driver. Before the first frame it creates the player's car
// from the current car of the catalogue at this object's pose, hands it to the race controller,
// the spawner row and the driver input, and prepares the police car. Every physics step it runs
// GameMgr::GameUpdate and then the police activation rule.
//
// This object's position is where the car starts and the origin of the run's distance. The scene
// must wire spawnParent and CameraFollow3, and either a police car or the lane-marker references
// for a created one; Awake stops the program with the fix when it does not.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

class SpawnParent;
class PoliceCar;

class GamePlay : public engine::Behaviour {
public:
    static GamePlay* Instance;
    static constexpr float kPoliceSpeedKmh = 80;     // displayed speed at which the police joins
    static constexpr float kPoliceStartSpeed = 25;   // units per second
    static constexpr float kPoliceBehindUnits = 20;  // placed this far behind the car
    static constexpr float kFollowHeight = 7;        // view 2's mount: height above this object
    static constexpr float kFollowBehind = 8.05f;    // view 2's mount: distance behind the car

    SpawnParent* spawnParent = nullptr;          // the spawner row
    engine::Transform* CameraFollow3 = nullptr;  // the scene's own camera mount (view 2)
    engine::Vector3 follow;                   // (x, y + 7, 8.05) of this object, set before the first frame
    PoliceCar* policeCar = nullptr;           // set in the scene, or created from "PoliceCar"
    engine::Transform* roads = nullptr;       // lane-marker carrier for a created police car
    std::vector<engine::Transform*> roadWay;  // lane markers for a created police car

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool CreateCar();
    void PreparePolice();
    void ActivatePolice();
};
