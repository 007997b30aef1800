#pragma once
// The race camera's sense of speed and of a crash, on the camera object the car's camera carrier
// holds. Presentation only: it writes the camera's own local placement and field of view and the
// streaks it carries, never the carrier, the mounts or the car, so the race's rules and their
// determinism are untouched (it draws no random numbers).
//
// Every frame, after the carrier has been placed:
// - the field of view follows the car's speed (`FieldOfView`), wider still while boosting, eased
//   so a boost swells in and out;
// - in the chase views (0..2) the camera closes in on the car a little with speed (`CloseIn`);
// - above 100 km/h a light shake, stronger while boosting (`ShakeAmplitude`);
// - while boosting, speed streaks fly past the edges of the view;
// - once the run is over by a crash the camera stays where it was at the impact, with a short
//   shake that dies away, easing back and up a little and tipping down onto the car, so the car
//   and what it hit stand above the crash page, until the run is continued; then it rides the
//   carrier again.
// Game time drives all of it, so the picture stands still while the game is paused or frozen.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class LineCarControl;

namespace content {

class CameraFeel : public engine::Behaviour {
public:
    static constexpr float kRestFov = 62;           // degrees, up to kCalmKmh
    static constexpr float kTopFov = 76;            // degrees, the widest speed alone gives
    static constexpr float kBoostFov = 6;           // degrees more while boosting
    static constexpr float kCalmKmh = 40;           // below this the view does not widen
    static constexpr float kFullKmh = 200;          // the widest view from here on
    static constexpr float kShakeKmh = 100;         // the speed shake starts here
    static constexpr float kMaxCloseIn = 0.9f;      // metres the chase views close in at full speed
    static constexpr float kCrashShake = 0.22f;     // metres, the impact's first jolt
    static constexpr float kCrashShakeTime = 0.6f;  // seconds the impact shake lasts
    static constexpr float kCrashPull = 2.5f;       // metres the held camera eases back after it
    static constexpr float kCrashRise = 1.4f;       // and up
    static constexpr float kCrashPullTime = 0.6f;   // over this many seconds
    static constexpr float kCrashLookAbove = 7;     // degrees the car ends above the picture's middle

    // The field of view the camera settles at: kRestFov up to kCalmKmh, rising evenly to kTopFov at
    // kFullKmh and capped there; kBoostFov more while boosting. Never narrower at a higher speed.
    static float FieldOfView(float kmh, bool boosting);
    // How far the chase views move toward the car at `kmh` (0 at kCalmKmh and below).
    static float CloseIn(float kmh);
    // The speed shake's size in metres: 0 up to kShakeKmh, growing with speed; more while boosting.
    static float ShakeAmplitude(float kmh, bool boosting);

    engine::Camera* eye = nullptr;             // the camera this drives (on the same object)
    LineCarControl* car = nullptr;             // the car whose speed it reads
    std::vector<engine::GameObject*> streaks;  // children of the camera, made at its first frame

    bool holding() const { return held; }

    void Start() override;
    void LateUpdate() override;

private:
    void FollowSpeed(float dt);
    void HoldAtCrash(float dt);
    void MoveStreaks(float kmh, bool show, float dt);

    bool held = false;
    engine::Vector3 heldPosition;
    engine::Quaternion heldRotation;
    float sinceCrash = 0;
    float fov = kRestFov;
    float phase = 0;  // seconds of game time the shake has run
};

}  // namespace content
