#include "content/race/CameraFeel.h"

#include <algorithm>
#include <cmath>

#include "content/Shapes.h"
#include "content/race/CrashShow.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"

namespace content {

using engine::Mathf;
using engine::Vector3;

namespace {

constexpr float kToKmh = 3.6f;
constexpr float kCockpitView = 3;

// A smooth, repeatable wobble in [-1, 1]: sums of incommensurate sines of the shake's own clock, so
// the picture never draws from the game's random stream.
float Wobble(float t, float a, float b) {
    return 0.6f * std::sin(t * a) + 0.4f * std::sin(t * b + 1.3f);
}

}  // namespace

float CameraFeel::FieldOfView(float kmh, bool boosting) {
    const float k = Mathf::Clamp01((std::fabs(kmh) - kCalmKmh) / (kFullKmh - kCalmKmh));
    return kRestFov + (kTopFov - kRestFov) * k + (boosting ? kBoostFov : 0.0f);
}

float CameraFeel::CloseIn(float kmh) {
    return kMaxCloseIn * Mathf::Clamp01((std::fabs(kmh) - kCalmKmh) / (kFullKmh - kCalmKmh));
}

float CameraFeel::ShakeAmplitude(float kmh, bool boosting) {
    const float over = Mathf::Clamp01((std::fabs(kmh) - kShakeKmh) / (kFullKmh - kShakeKmh));
    return 0.035f * over + (boosting ? 0.02f : 0.0f);
}

void CameraFeel::Start() {
    const GameMgr* gm = GameMgr::Instance;
    if (!car || !gm || gm->lineCarControl.get() != car) return;
    // Boost streaks: thin pale lines round the edge of the view, clear of the car and of the road
    // ahead, that the camera runs past while boosting. The camera's own effect, not the car model's:
    // made only for the race's own car, hidden until a boost.
    auto streak = GlowMaterial("SpeedStreak", engine::Color(1, 1, 1, 0.55f));
    auto mesh = BoxMesh({0.02f, 0.02f, 2.2f});
    const float spots[][2] = {{-1.9f, 0.9f},  {1.8f, 1.0f},   {-2.3f, -0.2f}, {2.2f, -0.1f},
                              {-1.2f, 1.35f}, {1.1f, 1.3f},   {-2.6f, 0.5f},  {2.5f, 0.6f},
                              {-1.6f, -0.6f}, {1.7f, -0.55f}, {-0.5f, 1.5f},  {0.6f, 1.45f}};
    float z = 1.0f;
    for (const auto& at : spots) {
        engine::GameObject* line =
            AddPart(gameObject(), "SpeedStreak", mesh, streak, {at[0], at[1], z += 1.1f});
        line->GetComponent<engine::MeshRenderer>()->castShadow = false;
        line->SetActive(false);
        streaks.push_back(line);
    }
}

void CameraFeel::LateUpdate() {
    if (!car) return;
    const float dt = engine::Time::deltaTime();
    const GameMgr* gm = GameMgr::Instance;
    if (gm && gm->over && gm->lineCarControl.get() == car) {
        HoldAtCrash(dt);
        return;
    }
    if (held) {  // the run was continued: back on the carrier
        held = false;
        transform().localRotation = engine::Quaternion::identity();
    }
    FollowSpeed(dt);
}

void CameraFeel::FollowSpeed(float dt) {
    const float kmh = car->speed * kToKmh;
    const bool boosting = car->useFull;
    phase += dt;
    // Eased, so a boost swells in and out rather than jumping; the aim itself is monotonic.
    fov = Mathf::Lerp(fov, FieldOfView(kmh, boosting), dt * 4);
    if (eye) eye->fieldOfView = fov;

    const bool cockpit = GameMgr::Instance && GameMgr::Instance->currentCameraParentIndex == kCockpitView;
    const float amp = ShakeAmplitude(kmh, boosting) * (cockpit ? 0.5f : 1.0f);
    const Vector3 shake(amp * Wobble(phase, 37, 53), amp * Wobble(phase, 41, 29), 0);
    transform().localPosition = Vector3(0, 0, cockpit ? 0.0f : CloseIn(kmh)) + shake;
    MoveStreaks(kmh, boosting, dt);
    if (car->flame && car->flame->activeSelf()) {  // the exhaust flame licks in and out
        const float lick = 0.8f + 0.35f * Wobble(phase, 71, 97);
        car->flame->transform().localScale = Vector3(1, 1, lick);
    }
}

void CameraFeel::HoldAtCrash(float dt) {
    CrashShow* show = car->gameObject().GetComponent<CrashShow>();
    engine::Transform* spot = show ? &show->EnsureSpot() : nullptr;
    if (!held) {
        held = true;
        sinceCrash = 0;
        // Where the camera stood at the impact, kept in the crash spot's frame so a world shift
        // carries it along.
        const Vector3 at = transform().position();
        heldPosition = spot ? spot->InverseTransformPoint(at) : at;
        heldRotation = spot ? spot->rotation().inverse() * transform().rotation() : transform().rotation();
        MoveStreaks(0, false, 0);
    }
    sinceCrash += dt;
    const float fade = Mathf::Clamp01(1 - sinceCrash / kCrashShakeTime);
    const float amp = kCrashShake * fade * fade;
    const float t = sinceCrash;
    const Vector3 jolt(amp * Wobble(t, 61, 47), amp * Wobble(t, 53, 71), amp * 0.5f * Wobble(t, 43, 59));
    const Vector3 base = spot ? spot->TransformPoint(heldPosition) : heldPosition;
    const engine::Quaternion turn = spot ? spot->rotation() * heldRotation : heldRotation;
    // Then it eases back along the road and up, and tips down to look at the car, so both cars and
    // the burst stand above the crash page in the lower half of the screen.
    const float e = Mathf::Clamp01(sinceCrash / kCrashPullTime);
    const float ease = e * e * (3 - 2 * e);
    const engine::Quaternion road = spot ? spot->rotation() : engine::Quaternion::identity();
    const Vector3 at = base + road * Vector3(0, kCrashRise * ease, -kCrashPull * ease);
    const Vector3 aim = (spot ? spot->position() : car->transform().position()) + Vector3(0, 0.8f, 0);
    engine::Quaternion look = turn;
    if ((aim - at).sqrMagnitude() > 1.0f)
        look = engine::Quaternion::LookRotation((aim - at).normalized(), Vector3::up()) *
               engine::Quaternion::Euler(kCrashLookAbove, 0, 0);
    transform().SetPosition(at + turn * jolt);
    transform().SetRotation(
        engine::Quaternion::Slerp(turn, look, ease) *
        engine::Quaternion::Euler(amp * 6 * Wobble(t, 39, 67), 0, amp * 8 * Wobble(t, 45, 31)));
}

void CameraFeel::MoveStreaks(float kmh, bool show, float dt) {
    // Each streak runs back along the view's edge at more than the car's speed and starts again far
    // ahead: a hint of wind rather than a wall of lines.
    const float run = std::max(kmh / kToKmh, 10.0f) * 1.6f * dt;
    for (engine::GameObject* s : streaks) {
        if (!s) continue;
        if (s->activeSelf() != show) s->SetActive(show);
        if (!show) continue;
        Vector3& p = s->transform().localPosition;
        p.z -= run;
        if (p.z < 0.6f) p.z += 14.0f;
    }
}

}  // namespace content
