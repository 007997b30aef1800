#pragma once
// The race scene's driver input: turns the active control layout (tilt, arrow buttons or the
// on-screen wheel) and the held throttle and brake buttons into a steering value, a throttle value
// and a brake flag, and hands them to the car's Move once per physics step.
//
// Contract:
// - Sampling runs every frame; Move runs every physics step with the values the latest frame left.
//   Before the run is under way (`GameMgr::start`) the car gets Move(0, 0, 0), whatever is held.
// - At most one layout flag is set. SwitchController with a number other than 0, 1, 2 clears them
//   all, and the steering then keeps its last value.
// - Held buttons stay held until their release arrives; pausing does not clear them.
// - Nothing here runs until the race controller hands over `lineCarControl`.
// - The wheel and the three layout groups are optional: a scene without one shows nothing for that
//   layout, and the wheel layout then keeps the last steering value.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/vehicle/InputType.h"

class LineCarControl;
class SteeringWheel;

class InputSystem : public engine::Behaviour {
public:
    static inline InputSystem* Instance = nullptr;

    // The device's acceleration in units of gravity (x: sideways tilt, positive to the right).
    // Installed once by the input back end; without one the phone reads as lying flat.
    static inline std::function<engine::Vector3()> accelerationSource = [] {
        return engine::Vector3::zero();
    };

    // Layout numbers, as stored in the settings and passed to SwitchController.
    static constexpr int kTilt = 0;
    static constexpr int kArrows = 1;
    static constexpr int kWheel = 2;

    InputType controllType = InputType::Mobile;  // set to Mobile before the first frame
    LineCarControl* lineCarControl = nullptr;    // the player's car (race controller)
    float motorInput = 0;                        // throttle: 1 held, 0 released, -1 reversing
    float steerInput = 0;                        // -1 full left .. 1 full right
    int handBrake = 0;                           // brake: 1 held, 0 released
    bool reversing = false;                      // Throttle gives -1; nothing in the game sets it
    SteeringWheel* steeringWheel = nullptr;      // the wheel widget; set in the scene, optional
    engine::GameObject* wControll = nullptr;     // wheel layout group; set in the scene, optional
    engine::GameObject* aControll = nullptr;     // arrow layout group; set in the scene, optional
    engine::GameObject* gControll = nullptr;     // tilt layout group; set in the scene, optional
    bool sWheelControl = false;                  // wheel layout active
    bool arrowInput = false;                     // arrow layout active
    bool accelInput = false;                     // tilt layout active
    float accelSensibility = 10;                 // tilt gain: full lock at 0.1 g
    float accelSmooth = 0.5f;                    // seconds: tilt smoothing time
    engine::Vector3 curAc;                       // smoothed acceleration, g
    float GetAxisH = 0;                          // last tilt steering value, -1..1
    bool left = false;                           // left arrow held (race HUD)
    bool right = false;                          // right arrow held (race HUD)

    // Layout choice: 0 tilt, 1 arrows, 2 wheel.
    void SwitchController(int i);

    // Buttons.
    void Accel(bool state);
    void Brake(bool state);
    void Throttle();
    void ThrottleRelease();
    void Steer(bool state);
    void SteerRelease();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void SampleTilt(float dt);
    void SampleArrows(float dt);
};
