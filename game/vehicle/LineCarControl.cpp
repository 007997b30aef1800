/*
 * Turns steering, throttle and brake into motion one step at a time, with the pedals changing
 * `speed` first and the step then displacing the car by it. Pedal handling also stores its choices
 * as the signs of `bodyRotationX` and `camerZ`, which the live driving part reads later in the
 * same step to tilt the body and slide the camera mount. Gear, revs and needles are derived last,
 * from the limited speed. Collision callbacks feed back through the same `speed` and through the
 * game's over flag, which switches later steps from live driving to the crash slide.
 */
#include "game/vehicle/LineCarControl.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameMgr.h"
#include "game/core/ResManager.h"
#include "game/core/Tags.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/MusicName.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/CarAI.h"
#include "game/world/TriggerStarFont.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kToKmh = 3.6f;
// This is 1 / 3.6 rounded, so a top speed of 200 km/h becomes about 55.556 units per second.
constexpr float kToUnits = 0.27778f;  // km/h to units per second, as the top-speed limit applies it

// Without a game manager the run counts as not over, so the model still drives live.
bool RunOver() {
    return GameMgr::Instance && GameMgr::Instance->over;
}

bool ModeNo() {
    MapManager* maps = MapManager::Instance;
    return maps && maps->currentMap && maps->currentMap->type == Map::Type::No;
}

void Play(const char* name) {
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio(name);
}

void PlayAt(const char* name, const Vector3& pos) {
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio(name, pos);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void LineCarControl::Awake() {
    lineCarAudio = gameObject().GetComponent<LineCarAudio>();
    rigi = gameObject().GetComponent<engine::Rigidbody>();
    collider = gameObject().GetComponent<engine::Collider>();
    // The rest angle is read once, before a step turns the needle, because later angles are built
    // from it rather than from the needle's current angle.
    if (speedPointer) speedPointerAngleZ = speedPointer->localEulerAngles().z;
    fullAudioSource = gameObject().AddComponent<engine::AudioSource>();

    if (engine::SceneManager::GetActiveScene().name != "Garage") {
        if (engine::Transform* t = transform().Find("Body/Light")) fontLight = &t->gameObject();
        if (engine::Transform* t = transform().Find("Light")) light = &t->gameObject();
        if (fontLight) fontLight->SetActive(false);
        if (light) light->SetActive(false);
        if (lineCarAudio) {
            lineCarAudio->SetEnabled(true);
            lineCarAudio->source->SetEnabled(true);
        }
    } else {
        if (cameraContnier) cameraContnier->gameObject().SetActive(false);
        if (shadow) shadow->SetActive(false);
        if (hand) hand->SetActive(false);
    }
    // Overwrites whatever the field held before. Drive feeds this number to an inverse sine, so a
    // motorbike drifts sideways faster than a car at the same steering.
    Xspeed = isMoto ? 40 : 25;
}

void LineCarControl::Start() {
    // A car shown without a sound service in its scene takes the clip from the default folder.
    std::string dir = SoundManager::Instance ? SoundManager::Instance->ResDir : SoundManager::kDefaultResDir;
    if (ResManager::Instance)
        fullAudioSource->clip = ResManager::Get().LoadAsset<engine::AudioClip>(dir + MusicName::dq);
    if (Body) Body->localPosition = Vector3::zero();
}

// ---------------------------------------------------------------------------------------------
// Driving

void LineCarControl::Move(float steer, float accel, int brake) {
    const float dt = engine::Time::deltaTime();
    // The clamp also keeps Drive's inverse sine defined: with `Xspeed` 40 its argument peaks at
    // about 0.698, while a steer above roughly 1.43 would push it past 1 and give NaN.
    steer = Mathf::Clamp(steer, -1.0f, 1.0f);
    accel = Mathf::Clamp(accel, 0.0f, 1.0f);

    TurnSteeringWheel(steer, dt);
    ChangeSpeed(accel, brake, dt);
    // Computed after ChangeSpeed because that call may switch `full` on or off. Brake and throttle
    // together sum to 2 and clamp to 1; coasting gives 0, which levels the body whatever sign
    // `bodyRotationX` holds.
    f = Mathf::Clamp(static_cast<float>(brake) + accel + static_cast<float>(full), 0.0f, 1.0f);

    if (RunOver())
        DriveCrashed(dt);
    else
        Drive(steer, dt);

    CalculateRevs();
    GearChanging();
    SetPointerAngle();
}

// The three layouts are exclusive, and `wheelControl` wins even on a motorbike. World rotations
// are set, so each target starts from the car's own rotation.
void LineCarControl::TurnSteeringWheel(float steer, float dt) {
    const Quaternion car = transform().rotation();
    if (wheelControl) {
        wheelTarget = car * Quaternion::Euler(21, 0, -steer * maxSteerAngle);
        if (steeringWheel)
            steeringWheel->SetRotation(Quaternion::Slerp(steeringWheel->rotation(), wheelTarget, dt * 5));
    } else if (isMoto) {
        if (steeringWheel)
            steeringWheel->SetRotation(car * Quaternion::Euler(motoX, motoY, steer * maxSteerAngle + motoZ));
        if (cameraTransform) {
            // Moves a fraction of the remaining distance, so the lean eases in: with a step of
            // 0.02 s it covers 40% of the gap, while the roll below covers 4%.
            float x = Mathf::Lerp(cameraTransform->localPosition.x, steer * 0.08f, dt * 20);
            cameraTransform->localPosition = Vector3(x, 0, 0);
            cameraTransform->localRotation = Quaternion::Slerp(cameraTransform->localRotation,
                                                               Quaternion::Euler(0, 0, steer * -8), dt * 2);
        }
    } else if (steeringWheel) {
        steeringWheel->SetRotation(car * Quaternion::Euler(21, steery, -steer * maxSteerAngle));
    }
}

void LineCarControl::SoundTowards(float aim, float dt) {
    if (lineCarAudio) lineCarAudio->p = Mathf::Lerp(lineCarAudio->p, aim, dt * 10);
}

// Changes `speed` without limiting it; Drive applies the cap and the floor afterwards. The pitch
// and slide helpers only set signs, so calling them every step does not build anything up.
void LineCarControl::ChangeSpeed(float accel, int brake, float dt) {
    if (useFull) {
        // The engine-sound offset is left as it was while boosting.
        speed += 10 * dt;
        Fuel -= dt;
        PitchUp();
        SlideForward();
        full = 1;
        // Running dry takes back the 20 km/h of boost. Drive then trims the excess in the same
        // step: at 60 units per second (216 km/h) with the limit falling from 220 to 200, `speed`
        // drops to about 55.556.
        if (Fuel <= 0) {
            MaxSpeed -= 20;
            useFull = false;
            if (fullAudioSource) fullAudioSource->Stop();
            full = 0;
            PitchDown();
            if (flame) flame->SetActive(false);
        }
        // Leaving here means the pedals have no effect on speed while boosting, and the brake
        // cannot cut the boost short.
        return;
    }
    // Only exact inputs act: an analog throttle strictly between 0 and 1 changes nothing.
    if (brake == 0 && accel == 1) {
        speed += Acc * dt;
        PitchUp();
        SoundTowards(pitch, dt);
        SlideForward();
    } else if (brake == 1 && accel == 0) {
        speed -= Brake * dt;
        PitchUp();
        SoundTowards(0, dt);
        SlideBack();
    } else if (brake == 0 && accel == 0) {
        // Coasting loses 2 units per second each second, independent of the car's `Brake` value.
        speed -= 2 * dt;
        PitchUp();
        SoundTowards(0, dt);
        SlideBack();
    } else if (brake == 1 && accel == 1) {
        speed -= Brake * dt;
        PitchDown();
        SoundTowards(0, dt);
        SlideForward();
    }
}

void LineCarControl::DriveCrashed(float dt) {
    // Only the car moves on: the body slides out behind while the camera, carried by the car,
    // drives on.
    overZ += 20 * dt;
    if (Body) Body->localPosition = Vector3(0, 0, -overZ);
    // Eases toward 2 rather than stopping: from 20 with a step of 0.02 s it becomes 18.2. The
    // floor of Drive is not applied here, so `speed` may sink below `kMinSpeed`.
    speed = Mathf::Lerp(speed, 2, dt * 5);
    transform().Translate(Vector3(0, 0, speed * dt));
}

void LineCarControl::Drive(float steer, float dt) {
    // The cap is tested in km/h but stored in units per second. It comes before the floor, so with
    // `MaxSpeed` still 0 the car is first set to 0 and then raised to `kMinSpeed`.
    if (speed * kToKmh >= MaxSpeed) speed = MaxSpeed * kToUnits;
    if (speed < kMinSpeed) speed = kMinSpeed;

    const int view = GameMgr::Instance ? GameMgr::Instance->currentCameraParentIndex : 0;
    if (view != 0) {
        transform().Translate(Vector3(0, 0, speed * dt));
        for (engine::Transform* wheel : wheelMesh)
            if (wheel) wheel->Rotate(Vector3(speed, 0, 0));  // degrees per step, as the models expect
    } else {
        // The arc cosine (about 1.571 straight ahead), not the cosine: view 0 has always driven
        // this fast, and players know it that way.
        transform().Translate(Vector3(0, 0, speed * dt * std::acos(steer * 16 / 360 * 6.28f)));
    }
    // Steering shifts the car sideways without turning it. At full steer the inverse sine is about
    // 0.451 for a car and 0.772 for a motorbike, so at 20 units per second they drift about 9.0
    // and 15.4 units per second.
    transform().Translate(
        Vector3(speed * dt * std::asin(steer * static_cast<float>(Xspeed) / 360 * 6.28f), 0, 0));

    // `f` scales only the pitch; yaw and roll follow the steering directly. The sign of the pitch
    // was chosen by ChangeSpeed earlier in this step.
    target = Quaternion::Euler(bodyRotationX * f, steer * bodyRotationY, steer * bodyRotationZ);
    if (Body) Body->SetRotation(Quaternion::Slerp(Body->rotation(), target, dt * bodyRotationSpeed));
    if (cameraFollow1)
        cameraFollow1->localPosition =
            Vector3::Lerp(cameraFollow1->localPosition, Vector3(0, 0, camerZ), dt * 10);
}

// ---------------------------------------------------------------------------------------------
// Revs model

float LineCarControl::SpeedFraction() const {
    if (MaxSpeed <= 0) return 0;  // no top speed handed over yet: read as standing still
    return std::abs(speed * kToKmh / MaxSpeed);
}

// Each gear owns a fifth of the speed range. In gear 2 the band is 0.4 to 0.6, so a fraction of
// 0.5 aims at 0.5. Easing toward the aim keeps revs and needle from jumping when a shift changes
// the band.
void LineCarControl::CalculateGearFactor() {
    const float r = SpeedFraction();
    const float lo = static_cast<float>(m_GearNum) * 0.2f;
    const float hi = static_cast<float>(m_GearNum + 1) * 0.2f;
    const float aim = Mathf::Clamp01((r - lo) / (hi - lo));
    m_GearFactor = Mathf::Lerp(m_GearFactor, aim, engine::Time::deltaTime() * 5);
}

// Higher gears start from higher revs. For gear 2, `g` is 0.4 and the curve gives 0.64; halfway
// through the band the result is 0.82.
void LineCarControl::CalculateRevs() {
    CalculateGearFactor();
    const float g = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    Revs = ULerp(CurveFactor(g), 1, m_GearFactor);
}

// Moves at most one gear per step, so a large speed change takes several steps to catch up. The
// strict comparisons leave a fraction exactly on a band edge in its current gear, which avoids
// flipping back and forth. Running after CalculateRevs, a shift first affects `Revs` on the next
// step.
void LineCarControl::GearChanging() {
    const float r = SpeedFraction();
    const int n = m_GearNum;
    if (n > 0 && r < static_cast<float>(n) * 0.2f) m_GearNum = n - 1;
    if (r > static_cast<float>(n + 1) * 0.2f && m_GearNum < NoOfGears - 1) m_GearNum = m_GearNum + 1;
}

void LineCarControl::SetPointerAngle() {
    if (speedPointer) {
        Vector3 e = speedPointer->localEulerAngles();
        // Half of the top speed sweeps 90 degrees: 100 km/h of 200. A missing top speed leaves the
        // needle at rest instead of dividing by zero.
        float sweep = MaxSpeed > 0 ? speed * kToKmh / MaxSpeed * 180 : 0;
        speedPointer->SetLocalEulerAngles(Vector3(e.x, e.y, speedPointerAngleZ + sweep));
    }
    // Indexed by gear number minus one, so `m_GearNum` 1 starts at `gear1AngleZ`. With 96.5 and a
    // factor of 0.5 the needle stands at 13.25.
    const float starts[NoOfGears] = {gear1AngleZ, gear2AngleZ, gear3AngleZ, gear4AngleZ, gear5AngleZ};
    if (m_GearNum == 0)
        gearPoniterAngleZ = Mathf::Lerp(131, -70, 1 - m_GearFactor);
    else
        gearPoniterAngleZ =
            Mathf::Lerp(starts[Mathf::Clamp(m_GearNum - 1, 0, NoOfGears - 1)], -70, m_GearFactor);
    if (gearPointer) gearPointer->SetLocalEulerAngles(Vector3(0, 0, gearPoniterAngleZ));
}

// ---------------------------------------------------------------------------------------------
// Contacts

void LineCarControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    engine::GameObject& other = collision.collider->gameObject();
    if (other.CompareTag(kTagAI))
        TouchTraffic(other);
    else if (other.CompareTag(kTagWall))
        TouchWall();
}

void LineCarControl::TouchTraffic(engine::GameObject& other) {
    // The horn uses the shared one-shot source, while the impact sound gets a source of its own at
    // the car, so both can be heard together.
    Play(engine::Random::Range(0, 2) == 1 ? MusicName::medium_horn_0 : MusicName::medium_horn_1);
    PlayAt(MusicName::ZQ, transform().position());

    CarAI* ai = other.GetComponent<CarAI>();
    if (!ai) engine::Log::Warning("vehicle", "\"" + other.name + "\" is tagged AI but has no CarAI");
    const float trafficSpeed = ai ? ai->speed : speed;  // unknown speed: only the facing can crash
    bool crash =
        TriggerStarFont::IsCrash(speed, trafficSpeed, transform().forward(), other.transform().forward());
    // The sounds above play for every traffic contact, but the run ends only if all these tests
    // pass. Without a front volume in `tsf`, traffic cannot end it.
    if (crash && tsf && tsf->Check(&other) && !ModeNo() && !RunOver()) EndRun(&other);
}

// A car only makes the scrape sound here. A motorbike ends the run above 20 units per second,
// which is 72 km/h; at exactly 20 it merely scrapes.
void LineCarControl::TouchWall() {
    if (isMoto && speed > 20 && !RunOver())
        EndRun(nullptr);
    else
        PlayAt(MusicName::ZQ, transform().position());
}

// Takes the traffic car that was hit, or null for a wall. The crash sound replaces a horn still
// playing on the one-shot source.
void LineCarControl::EndRun(engine::GameObject* trafficCar) {
    Play(MusicName::Collsion);
    if (lineCarAudio) lineCarAudio->source->Stop();
    if (GameMgr* gm = GameMgr::Instance) {
        // Set before the manager is told, so the run already counts as over during that call.
        // Later steps take the crash branch of Move.
        gm->over = true;
        gm->CarCollisionOver(trafficCar);
    }
    // A motorbike keeps its solid body after a traffic crash; every wall crash makes it a ghost.
    if (trafficCar && isMoto) return;
    if (rigi) rigi->isKinematic = true;
    if (collider) collider->isTrigger = true;
}

void LineCarControl::OnCollisionStay(const engine::Collision& collision) {
    if (!collision.collider || !collision.collider->gameObject().CompareTag(kTagWall)) return;
    const float dt = engine::Time::deltaTime();
    // Guards the division below: the wall drag at the end can bring `speed` to zero or less before
    // the next step restores the floor, and after a crash there is no floor.
    if (speed > 0) {
        // One scrape sound per 10 units driven along the wall.
        timer += dt;
        // At 20 units per second the interval is 0.5 s. Subtracting it instead of clearing `timer`
        // carries the remainder over, so the spacing stays even across uneven steps.
        if (timer > 10 / speed) {
            PlayAt(MusicName::ZQ, transform().position());
            timer -= 10 / speed;
        }
    }
    speed -= 5 * dt;
}
