/*
 * Update turns the active layout into `steerInput`, while button calls set the throttle and brake
 * values directly. FixedUpdate then passes all three to the car, so a value persists across
 * physics steps until something overwrites it.
 */
#include "game/vehicle/InputSystem.h"

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/SteeringWheel.h"

using engine::Mathf;

// Tests install a fake sensor; the next process reads a phone lying flat again.
static engine::StaticReset resetAccelerationSource([] {
    InputSystem::accelerationSource = [] { return engine::Vector3::zero(); };
});

namespace {

void Show(engine::GameObject* group, bool value) {
    if (group) group->SetActive(value);
}

}  // namespace

void InputSystem::Awake() {
    Instance = this;
}

void InputSystem::Start() {
    controllType = InputType::Mobile;
}

void InputSystem::OnDestroy() {
    // A newer instance may have replaced this one; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sampling and driving

void InputSystem::Update() {
    if (!lineCarControl) return;
    const float dt = engine::Time::deltaTime();
    if (accelInput) SampleTilt(dt);
    if (sWheelControl && steeringWheel) steerInput = steeringWheel->GetClampedValue();
    if (arrowInput) SampleArrows(dt);
}

// Smooths first, then scales and clamps: a settled tilt of 0.05 g times 10 steers 0.5. A 0.02 s
// frame closes 0.04 of the gap to the reading.
void InputSystem::SampleTilt(float dt) {
    engine::Vector3 reading = accelerationSource ? accelerationSource() : engine::Vector3::zero();
    curAc = engine::Vector3::Lerp(curAc, reading, dt / accelSmooth);
    GetAxisH = Mathf::Clamp(curAc.x * accelSensibility, -1.0f, 1.0f);
    steerInput = GetAxisH;
}

// With 0.02 s frames, pressing left at 0.8 gives 0 at once, then -0.1 a frame, reaching full lock
// ten frames later.
void InputSystem::SampleArrows(float dt) {
    // A held arrow drops any steering the other way at once; both held give 0.
    if (left) steerInput = Mathf::Clamp(steerInput - 5 * dt, -1.0f, 0.0f);
    if (right) steerInput = Mathf::Clamp(steerInput + 5 * dt, 0.0f, 1.0f);
    if (!left && !right) steerInput = Mathf::Lerp(steerInput, 0, 5 * dt);
}

void InputSystem::FixedUpdate() {
    if (!lineCarControl) return;
    // Checked every step, so held input reaches the car on the first step after the start.
    if (GameMgr::Get().start)
        lineCarControl->Move(steerInput, motorInput, handBrake);
    else
        lineCarControl->Move(0, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Layouts and buttons

void InputSystem::SwitchController(int i) {
    sWheelControl = false;
    arrowInput = false;
    accelInput = false;
    // An unknown number returns after the flags are cleared but before the groups change, so the
    // layout on screen stays visible.
    if (i != kWheel && i != kArrows && i != kTilt) return;
    Show(wControll, i == kWheel);
    Show(aControll, i == kArrows);
    Show(gControll, i == kTilt);
    sWheelControl = i == kWheel;
    arrowInput = i == kArrows;
    accelInput = i == kTilt;
}

void InputSystem::Accel(bool state) {
    motorInput = state ? 1.0f : 0.0f;
}

void InputSystem::Brake(bool state) {
    // The rear lights follow every call, so pressing and releasing both go through here.
    handBrake = state ? 1 : 0;
    GameMgr::Get().SetCarRearLight(state);
}

void InputSystem::Throttle() {
    motorInput = reversing ? -1.0f : 1.0f;
}

void InputSystem::ThrottleRelease() {
    if (controllType == InputType::Mobile) motorInput = 0;
}

// Moves a fraction of the way per call, so it must be repeated each frame: from 0, one 0.02 s call
// to the right gives 0.2.
void InputSystem::Steer(bool state) {
    steerInput = Mathf::Lerp(steerInput, state ? 1.0f : -1.0f, engine::Time::deltaTime() * 10);
}

void InputSystem::SteerRelease() {
    if (controllType == InputType::Mobile) steerInput = 0;
}
