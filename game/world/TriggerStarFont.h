#pragma once
// The front crash volume of the player's car. A traffic car entering it ends the run when the
// player is more than 10 units per second (36 km/h) faster, or when it is oncoming (facing more than
// 90 degrees away); never in the mode No, and never once the run is over. The test runs only at
// entry: a car already inside when the speeds part does not crash here (the car's own contact rule
// still applies, and asks `Check` whether the car is inside).
//
// Sits three levels below the car's root (parent of parent of parent holds the LineCarControl).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

class LineCarControl;

class TriggerStarFont : public engine::Behaviour {
public:
    static constexpr float kCrashSpeedGap = 10;    // units per second faster than the traffic car
    static constexpr float kOncomingDegrees = 90;  // facing more than this away is oncoming

    LineCarControl* lineCarControl = nullptr;  // the player's car, found before the first frame
    std::vector<engine::GameObject*> cars;     // traffic cars inside the volume

    // Whether `go` is inside the volume.
    bool Check(engine::GameObject* go) const;

    // The crash rule shared with the car's contact rule.
    static bool IsCrash(float playerSpeed, float trafficSpeed, const engine::Vector3& forward,
                        const engine::Vector3& trafficForward);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
