// Keyboard and controller driving of the race: synthetic SDL events through the SDL input back end
// reach the car only through the HUD's own operations.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "game/vehicle/DesktopControls.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// Drives a race by pushing made-up key, window and controller events into SDL and reading the
// result from InputSystem, GameMgr, the views and the car. SetUp starts SDL, adds the SDL back end
// to the engine and registers a race scene that carries DesktopControls. A pushed event changes
// nothing by itself: it waits in SDL's queue until Steps runs a frame. Race must therefore come
// first in a test, then the events, then at least one step before the checks.
class DesktopControlsTest : public RaceFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        RaceFixture::SetUp();
        engine->AddSystem(std::make_unique<engine::SdlInputBackend>());
        // The builder runs when the scene is loaded, so it has to be registered before Race enters
        // it. It captures the fixture and is valid only as long as the fixture lives.
        engine::SceneManager::Register(kRaceScene, [this] {
            BuildRace();
            engine::Engine::Get().FindObject("Input")->AddComponent<DesktopControls>();
        });
        // Drops whatever starting SDL has queued, so that a test begins with its own events only.
        // Virtual controllers are attached after this point, so their arrival events are kept.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The reverse of SetUp: the race fixture is taken down while SDL is still running.
        RaceFixture::TearDown();
        SDL_Quit();
    }

    // Into the run with the arrow layout, past the countdown.
    void Race(int layout = InputSystem::kArrows) {
        EnterRace();
        InputSystem::Instance->SwitchController(layout);
        FinishCountdown();
    }

    // Queues a single event. A key stays held across any number of steps until its release is
    // pushed, with no repeats needed.
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    // Presses and releases a key over two frames.
    void Tap(SDL_Scancode code) {
        Key(code, true);
        Steps(1);
        Key(code, false);
        Steps(1);
    }
    static void FocusLost() {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }
    // Needs both signs, since the page could be shown while time still runs.
    static bool Paused() { return PauseView::Instance->IsShown() && engine::Time::timeScale() == 0; }
};

TEST_F(DesktopControlsTest, ThrottleKeyRaisesTheSpeedAndTheSteerKeyMovesTheCar) {
    Race();
    const float startSpeed = PlayerCar()->speed;
    Key(SDL_SCANCODE_UP, true);
    Steps(100);
    EXPECT_GT(PlayerCar()->speed, startSpeed + 1);
    EXPECT_EQ(InputSystem::Instance->motorInput, 1);
    const float startX = PlayerCar()->transform().position().x;
    Key(SDL_SCANCODE_D, true);
    // The throttle key is still down here, so the car steers under power.
    Steps(50);
    EXPECT_TRUE(InputSystem::Instance->right);
    EXPECT_GT(PlayerCar()->transform().position().x, startX + 0.5f);
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_UP, false);
    Steps(1);
    EXPECT_FALSE(InputSystem::Instance->right);
    EXPECT_EQ(InputSystem::Instance->motorInput, 0);
}

TEST_F(DesktopControlsTest, BrakeAndBoostFollowTheirKeys) {
    Race();
    Key(SDL_SCANCODE_S, true);
    Key(SDL_SCANCODE_SPACE, true);
    Steps(1);
    EXPECT_EQ(InputSystem::Instance->handBrake, 1);
    EXPECT_TRUE(PlayerCar()->rearLight->activeSelf());
    EXPECT_TRUE(GameMgr::Instance->useFull);
    EXPECT_TRUE(PlayerCar()->useFull);
    Key(SDL_SCANCODE_S, false);
    Key(SDL_SCANCODE_SPACE, false);
    Steps(1);
    EXPECT_EQ(InputSystem::Instance->handBrake, 0);
    EXPECT_FALSE(GameMgr::Instance->useFull);
}

TEST_F(DesktopControlsTest, TiltLayoutSteersFromTheKeysWithoutASensor) {
    Race(InputSystem::kTilt);
    EXPECT_FLOAT_EQ(InputSystem::accelerationSource().x, 0);
    Key(SDL_SCANCODE_LEFT, true);
    Steps(1);
    EXPECT_FLOAT_EQ(InputSystem::accelerationSource().x, -DesktopControls::kTiltAtFullG);
    // The tilt value jumps to its full amount in one step, but steerInput approaches its end value
    // gradually and needs these further steps.
    Steps(100);
    EXPECT_LT(InputSystem::Instance->steerInput, -0.9f) << "smoothed by the input system to full lock";
}

TEST_F(DesktopControlsTest, EscapePausesAndResumesAndFocusLossPauses) {
    Race();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(GameView::Instance->IsShown());
    // This key is read while the time scale is 0, so the handling of Escape cannot depend on
    // scaled time advancing.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(PauseView::Instance->IsShown());
    EXPECT_TRUE(GameView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    FocusLost();
    Steps(1);
    EXPECT_TRUE(Paused());
    FocusLost();  // no new loss while paused: the pause screen stays
    Steps(1);
    EXPECT_TRUE(Paused());
}

TEST_F(DesktopControlsTest, HornAndCameraKeysActLikeTheirButtons) {
    Race();
    // Both starting values are recorded, not assumed, and the checks compare against them. The
    // view wraps round: from 3 the next one is 0.
    const bool lights = PlayerCar()->fontLight->activeSelf();
    const int view = GameMgr::Instance->currentCameraParentIndex;
    Tap(SDL_SCANCODE_H);
    Tap(SDL_SCANCODE_C);
    EXPECT_NE(PlayerCar()->fontLight->activeSelf(), lights);
    EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, (view + 1) % 4);
}

TEST_F(DesktopControlsTest, KeysAndHudFingersHoldSideBySide) {
    Race();
    ASSERT_TRUE(Press("btnThrottleA"));
    Tap(SDL_SCANCODE_W);
    EXPECT_EQ(InputSystem::Instance->motorInput, 1) << "a key release leaves the finger's hold";
    Key(SDL_SCANCODE_LEFT, true);
    Steps(1);
    ASSERT_TRUE(Release("btnThrottleA"));
    // No step runs between the release and this check: a HUD release takes effect at once, whereas
    // a key waits for the next frame.
    EXPECT_EQ(InputSystem::Instance->motorInput, 0);
    Key(SDL_SCANCODE_W, true);
    Steps(1);
    ASSERT_TRUE(Press("btnSteerLeft"));
    Key(SDL_SCANCODE_LEFT, false);
    Steps(1);
    EXPECT_TRUE(InputSystem::Instance->left) << "a key release leaves the finger's steer";
    ASSERT_TRUE(Release("btnSteerLeft"));
    EXPECT_FALSE(InputSystem::Instance->left);
    EXPECT_EQ(InputSystem::Instance->motorInput, 1);
    ASSERT_TRUE(Press("btnThrottleA"));
    ASSERT_TRUE(Release("btnThrottleA"));
    EXPECT_EQ(InputSystem::Instance->motorInput, 0) << "the finger released the throttle";
    Steps(1);
    EXPECT_EQ(InputSystem::Instance->motorInput, 1) << "the key still holds it";
}

TEST_F(DesktopControlsTest, AControllerDrivesBoostsAndPauses) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Attached before the race starts, so that the frames run on the way in can pick the
    // controller up. The value returned is a device index, used again to detach it at the end.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Race();
    ASSERT_EQ(engine::Input::gamepads().size(), 1u);
    // The engine lists controllers by SDL instance id, which is not the device index returned
    // above, so the handle is looked up by that id.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(engine::Input::gamepads()[0].id);
    // A trigger's raw axis spans the full signed range, with -32768 as released. Left at 0 it
    // would read as half pulled and the throttle would not be at rest.
    for (int axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        SDL_JoystickSetVirtualAxis(stick, axis, -32768);  // triggers at rest
    Steps(1);
    EXPECT_EQ(InputSystem::Instance->motorInput, 0);
    const float startSpeed = PlayerCar()->speed;
    const float startX = PlayerCar()->transform().position().x;
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
    Steps(100);
    EXPECT_GT(PlayerCar()->speed, startSpeed + 1);
    EXPECT_GT(PlayerCar()->transform().position().x, startX + 0.5f);
    EXPECT_TRUE(GameMgr::Instance->useFull);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    // The boost release and the pause press reach the game in the same frame, and both must take
    // effect.
    Steps(1);
    EXPECT_FALSE(GameMgr::Instance->useFull);
    EXPECT_TRUE(Paused());
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
