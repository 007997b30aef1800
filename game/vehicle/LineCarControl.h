#pragma once
// The behaviour on every car and motorbike model. In a race it is the player's vehicle: the driver
// input calls `Move` once per physics step, and `Move` advances a kinematic model (one scalar speed
// along the car's forward axis, a sideways drift proportional to steering, a five-gear revs model
// for the engine sound and the needles, and cosmetic motion of body, wheels and steering wheel).
// In the garage the same model stands on display with its race-only parts hidden.
//
// Contract:
// - The car moves by displacing its transform each step; its rigid body and collider stay in the
//   physics world only so that contacts are reported (traffic crashes, wall scrapes).
// - It never reverses and never stops: after the limits of a step, `speed` >= 7.77778 (28 km/h).
// - Contact handling runs after the physics pass of the step that made the contact. Once
//   `GameMgr::over` is set, no contact ends the run again.
// - Fields marked "race controller" are written by GameMgr every race; the rest are model content.

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

class LineCarAudio;
class TriggerStarFont;

class LineCarControl : public engine::Behaviour {
public:
    static constexpr int NoOfGears = 5;
    static constexpr float kMinSpeed = 7.77778f;  // units per second: 28 km/h, the floor of `speed`

    // Parts of the model.
    bool isMoto = false;                             // the model is a motorbike
    engine::Transform* cameraTransform = nullptr;    // motorbike: camera holder that leans with steering
    engine::Transform* cameraFollow1 = nullptr;      // camera mount of view 0; slides by `camerZ`
    engine::Transform* cameraFollow2 = nullptr;      // camera mount of view 1
    engine::Transform* cameraFollow3 = nullptr;      // camera mount of view 3
    engine::Transform* cameraContnier = nullptr;     // camera carrier the race controller moves
    engine::GameObject* shadow = nullptr;            // optional; hidden in the garage
    engine::GameObject* hand = nullptr;              // optional; hidden in the garage
    engine::GameObject* light = nullptr;             // child "Light", found and hidden in a race
    engine::GameObject* fontLight = nullptr;         // head lights, child "Body/Light", found in a race
    engine::GameObject* rearLight = nullptr;         // brake lights
    engine::GameObject* backCamera = nullptr;        // rear-mirror camera
    TriggerStarFont* tsf = nullptr;                  // front crash volume; registers itself
    LineCarAudio* lineCarAudio = nullptr;            // engine sound on this object, found at creation
    engine::Rigidbody* rigi = nullptr;               // this object's, found at creation
    engine::Collider* collider = nullptr;            // this object's, found at creation
    engine::Transform* Body = nullptr;               // the visible body: tilted, slid back after a crash
    std::vector<engine::Transform*> wheelMesh;       // spun while driving in views 1 to 3
    engine::Transform* steeringWheel = nullptr;      // steering wheel, or handlebar on a motorbike
    float steery = 0;                                // degrees: yaw of the steering wheel in the car frame
    float motoX = 0, motoY = 0, motoZ = 0;           // degrees: base angles of a motorbike's handlebar
    engine::Transform* speedPointer = nullptr;       // speedometer needle
    engine::Transform* gearPointer = nullptr;        // revs needle
    engine::AudioSource* fullAudioSource = nullptr;  // boost sound, added at creation
    engine::GameObject* flame = nullptr;             // exhaust flame shown while boosting
    float maxSteerAngle = 45;                        // degrees of steering-wheel turn at full lock

    // Driving state.
    float speed = 0;       // units per second, >= kMinSpeed after each live step
    float MaxSpeed = 0;    // km/h top speed (race controller; +20 while boosting)
    float Brake = 0;       // units per second per second (race controller)
    float Acc = 0;         // units per second per second (race controller)
    float Fuel = 0;        // boost fuel units left (race controller)
    bool useFull = false;  // boost active (race controller)
    int full = 0;          // 1 while boosting, else 0

    // Revs model.
    int m_GearNum = 0;       // current gear 0..4 (shown as 1..5)
    float m_GearFactor = 0;  // 0..1: smoothed position within the gear's speed band
    float Revs = 0;          // 0..1 engine revs, read by the engine sound

    // Body, camera and needles.
    float overZ = 0;                 // units the body has slid back after a crash
    float bodyRotationX = 0;         // degrees of body pitch (race controller, per view)
    float bodyRotationY = 0;         // degrees of body yaw per unit steer (race controller)
    float bodyRotationZ = 0;         // degrees of body roll per unit steer (race controller)
    float bodyRotationSpeed = 0;     // per second: rate at which the body follows its target tilt
    float pitch = 0;                 // engine-sound pitch offset aimed at while accelerating
    float camerZ = 0;                // units view 0's mount slides forward (+) or back (-)
    float f = 0;                     // 0..1: share of `bodyRotationX` applied
    engine::Quaternion target;       // last body target rotation
    engine::Quaternion wheelTarget;  // last steering-wheel target rotation
    bool wheelControl = false;       // the on-screen wheel layout is active (pause screen)
    int Xspeed = 25;                 // sideways steering factor: 25 car, 40 motorbike
    float speedPointerAngleZ = 0;    // degrees: the speed needle's rest angle
    float gearPoniterAngleZ = 0;     // degrees: last revs needle angle
    float gear1AngleZ = 96.5f;       // degrees: revs needle start angle of gears 1..5
    float gear2AngleZ = 62.5f;
    float gear3AngleZ = 28.5f;
    float gear4AngleZ = -4.5f;
    float gear5AngleZ = -38.5f;  // never reached: the gears stop at 4
    float timer = 0;             // seconds toward the next wall-scrape sound

    // Displayed speed in km/h.
    float CurrentSpeed() const { return speed * 3.6f; }

    // Driving: one physics step. `brake` is 0 or 1; other values act as neither.
    void Move(float steer, float accel, int brake);

    // Revs model, run at the end of every Move.
    void CalculateGearFactor();
    void CalculateRevs();
    void GearChanging();
    void SetPointerAngle();

    // Shaping helpers; ULerp is not clamped.
    static float CurveFactor(float factor) { return 1 - (1 - factor) * (1 - factor); }
    static float ULerp(float from, float to, float value) { return to * value + (1 - value) * from; }

    // Engine callbacks.
    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    // Move's parts.
    void TurnSteeringWheel(float steer, float dt);
    void ChangeSpeed(float accel, int brake, float dt);
    void DriveCrashed(float dt);
    void Drive(float steer, float dt);
    // Contact parts.
    void TouchTraffic(engine::GameObject& other);
    void TouchWall();
    void EndRun(engine::GameObject* trafficCar);
    float SpeedFraction() const;
    void PitchUp() { bodyRotationX = -std::abs(bodyRotationX); }
    void PitchDown() { bodyRotationX = std::abs(bodyRotationX); }
    void SlideForward() { camerZ = std::abs(camerZ); }
    void SlideBack() { camerZ = -std::abs(camerZ); }
    void SoundTowards(float aim, float dt);
};
