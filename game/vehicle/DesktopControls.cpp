#include "game/vehicle/DesktopControls.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/core/GameMgr.h"
#include "game/ui/GameView.h"
#include "game/ui/PanelNavigator.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/SteeringWheel.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

bool AnyKey(std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}
bool AnyKeyDown(std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}
bool AnyButtonDown(GamepadButton button) {
    for (const engine::Gamepad& pad : Input::gamepads())
        if (pad.GetButtonDown(button)) return true;
    return false;
}

// Whether a finger holds any of these HUD buttons.
bool HudHolds(std::initializer_list<engine::Button*> buttons) {
    for (engine::Button* b : buttons)
        if (b && b->pressed()) return true;
    return false;
}

// The race HUD while it shows and time runs; null otherwise.
GameView* Racing() {
    GameView* view = GameView::Instance;
    return view && view->IsShown() && engine::Time::timeScale() > 0 ? view : nullptr;
}

void Pause() {
    if (GameView* view = Racing()) view->OnBtnPauseClick();
}

}  // namespace

void DesktopControls::Awake() {
    previousSource = InputSystem::accelerationSource;
    InputSystem::accelerationSource = [] { return Tilt(); };
}

void DesktopControls::OnDestroy() {
    InputSystem::accelerationSource = previousSource;
}

engine::Vector3 DesktopControls::Tilt() {
    if (Input::hasAccelerometer()) return Input::acceleration();
    float x = 0;
    for (const engine::Gamepad& pad : Input::gamepads()) x += pad.GetAxis(GamepadAxis::LeftX);
    x += static_cast<float>(AnyKey({Key::Right, Key::D})) - static_cast<float>(AnyKey({Key::Left, Key::A}));
    return {engine::Mathf::Clamp(x, -1.0f, 1.0f) * kTiltAtFullG, 0, 0};
}

DesktopControls::Holds DesktopControls::Wanted() {
    Holds want;
    want.left = AnyKey({Key::Left, Key::A});
    want.right = AnyKey({Key::Right, Key::D});
    want.throttle = AnyKey({Key::Up, Key::W});
    want.brake = AnyKey({Key::Down, Key::S});
    want.boost = Input::GetKey(Key::Space);
    for (const engine::Gamepad& pad : Input::gamepads()) {
        const float stick = pad.GetAxis(GamepadAxis::LeftX);
        want.left = want.left || pad.GetButton(GamepadButton::DpadLeft) || stick <= -kStickAsArrow;
        want.right = want.right || pad.GetButton(GamepadButton::DpadRight) || stick >= kStickAsArrow;
        want.throttle = want.throttle || pad.GetButton(GamepadButton::A) ||
                        pad.GetAxis(GamepadAxis::RightTrigger) >= kTriggerHeld;
        want.brake = want.brake || pad.GetButton(GamepadButton::B) ||
                     pad.GetAxis(GamepadAxis::LeftTrigger) >= kTriggerHeld;
        want.boost = want.boost || pad.GetButton(GamepadButton::X);
    }
    return want;
}

void DesktopControls::Update() {
    if (Input::focusLost()) Pause();
    const Holds want = Wanted();
    SyncHolds(want);
    TurnWheel(want);
    Clicks();
}

// In the wheel layout the steer keys and the stick turn the on-screen wheel itself, as a finger
// would, so the picture turns with the input and the car steers through the wheel's own value. A
// finger already on the wheel wins; letting go hands the wheel back to its own return to centre.
void DesktopControls::TurnWheel(const Holds& want) {
    InputSystem* input = InputSystem::Instance;
    SteeringWheel* wheel = input ? input->steeringWheel : nullptr;
    if (!wheel) return;
    float target = static_cast<float>(want.right) - static_cast<float>(want.left);
    for (const engine::Gamepad& pad : Input::gamepads())
        if (std::fabs(pad.GetAxis(GamepadAxis::LeftX)) > std::fabs(target))
            target = pad.GetAxis(GamepadAxis::LeftX);
    const bool turning = input->sWheelControl && target != 0;
    if (!turning) {
        if (keysHoldWheel) wheel->wheelBeingHeld = false;
        keysHoldWheel = false;
        return;
    }
    if (wheel->wheelBeingHeld && !keysHoldWheel) return;
    keysHoldWheel = true;
    wheel->wheelBeingHeld = true;
    const float goal = engine::Mathf::Clamp(target, -1.0f, 1.0f) * wheel->maximumSteeringAngle;
    const float step = kWheelKeyDegreesPerSecond * engine::Time::deltaTime();
    wheel->wheelAngle += engine::Mathf::Clamp(goal - wheel->wheelAngle, -step, step);
}

// Presses what the keys newly hold, presses again what a lifted finger released while a key still
// holds it, and releases what the keys let go unless a finger holds it on the HUD.
void DesktopControls::SyncHolds(const Holds& want) {
    InputSystem* input = InputSystem::Instance;
    GameView* view = GameView::Instance;
    if (!input) return;
    auto sync = [](bool wanted, bool& holding, bool isOn, bool hudHolds,
                   const std::function<void(bool)>& set) {
        if (wanted && !isOn) set(true);
        if (!wanted && holding && !hudHolds) set(false);
        holding = wanted;
    };
    sync(want.left, held.left, input->left, view && HudHolds({view->btnSteerLeft}),
         [input](bool b) { input->left = b; });
    sync(want.right, held.right, input->right, view && HudHolds({view->btnSteerRight}),
         [input](bool b) { input->right = b; });
    sync(want.throttle, held.throttle, input->motorInput != 0,
         view && HudHolds({view->btnThrottleA, view->btnThrottleW, view->btnThrottleG}),
         [input](bool b) { input->Accel(b); });
    sync(want.brake, held.brake, input->handBrake != 0,
         view && HudHolds({view->btnBrakeA, view->btnBrakeW, view->btnBrakeG}),
         [input](bool b) { input->Brake(b); });
    if (view)
        sync(want.boost, held.boost, GameMgr::Get().useFull, HudHolds({view->btnFull}),
             [view](bool b) { view->UseFull(b); });
}

void DesktopControls::Clicks() {
    // On a shown pause screen Escape is the panel navigator's "back" (the settings page closes
    // before the game resumes); Start always resumes.
    const bool escape = AnyKeyDown({Key::Escape}), start = AnyButtonDown(GamepadButton::Start);
    if (escape || start) {
        if (PauseView* screen = PauseView::Instance; screen && screen->IsShown()) {
            if (start || !PanelNavigator::Instance) screen->ResumeGame();
        } else {
            Pause();
        }
        return;
    }
    GameView* view = Racing();
    if (!view) return;
    if (AnyKeyDown({Key::H}) || AnyButtonDown(GamepadButton::Y)) view->OnBtnHornClick();
    if (AnyKeyDown({Key::C}) || AnyButtonDown(GamepadButton::RightShoulder)) view->OnBtnCameraClick();
}
