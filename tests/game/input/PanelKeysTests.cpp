// Keys and a game controller on the content's own race scene: the highlight walks the pause and
// results pages, Return / A presses, Escape / B goes back; in the wheel layout the steer keys turn
// the on-screen wheel. Synthetic SDL events through the SDL input back end, headless.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "game/progress/SetManager.h"
#include "game/ui/GameView.h"
#include "game/ui/OverView.h"
#include "game/ui/PanelNavigator.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/SteeringWheel.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

using engine::UiDriver;

// Runs the real race scene and works its menus and on-screen wheel through SDL's event queue and a
// virtual controller. ContentRaceTest loads the start scene and steps time; this class adds the
// SDL back end and helpers that press, hold and check. Race enters a map and waits out the
// countdown, after which PanelNavigator::Instance can be used. The menu tests then alternate a tap
// with a check that the highlight has landed on the expected control, so each step depends on
// where the previous one left it.
class PanelKeysTest : public ContentRaceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // SDL is already running when the start scene loads, and the back end joins only
        // afterwards. The flush below then clears what has queued up in between.
        ContentRaceTest::SetUp();
        engine->AddSystem(std::make_unique<engine::SdlInputBackend>());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        ContentRaceTest::TearDown();
        SDL_Quit();
    }

    // Presses and releases a key over two frames.
    void Tap(SDL_Scancode code) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = code;
            SDL_PushEvent(&e);
            Steps(1);
        }
    }
    // Queues one event and runs no frame, so the caller decides how long the key stays down by the
    // steps that follow.
    void Hold(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    // Presses and releases a controller button over two frames.
    void Tap(SDL_Joystick* stick, SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        Steps(1);
        SDL_JoystickSetVirtualButton(stick, button, 0);
        Steps(1);
    }

    // Into the run, past the countdown.
    void Race(Map::Type mode = Map::Type::No) {
        EnterMap(0, mode);
        // At 0.02 s a step this is 160 steps, a little more than the countdown takes.
        Seconds(3.2f);
    }
    static bool Paused() { return PauseView::Instance->IsShown() && engine::Time::timeScale() == 0; }
    // Steps until the page is up and time has stopped, giving up after 400 steps, or 8 seconds.
    // The final check fails the test if that never happens, but it leaves only this helper, not
    // the calling test.
    void WaitUntilPaused() {
        for (int i = 0; i < 400 && !Paused(); ++i) Steps(1);
        ASSERT_TRUE(Paused());
    }

    // Dereferences the instance without a check, so call it only once a race scene is loaded.
    static PanelNavigator& Nav() { return *PanelNavigator::Instance; }
    static engine::Rect RectOf(const engine::Component& c) {
        return c.gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    }
    // The highlight frame shows and surrounds the chosen control.
    static void ExpectHighlightOn(const engine::Component& control) {
        // Compares addresses, so a different control with the same name does not pass. When it
        // fails, the message gives both names.
        ASSERT_EQ(Nav().Selected(), &control)
            << "chosen: " << (Nav().Selected() ? Nav().Selected()->gameObject().name : std::string("none"))
            << ", expected " << control.gameObject().name;
        ASSERT_TRUE(Nav().imgHighlight->gameObject().activeInHierarchy());
        // The frame must stick out on all four sides; one of exactly the control's size fails.
        const engine::Rect frame = RectOf(*Nav().imgHighlight), inner = RectOf(control);
        EXPECT_LT(frame.x, inner.x);
        EXPECT_LT(frame.y, inner.y);
        EXPECT_GT(frame.xMax(), inner.xMax());
        EXPECT_GT(frame.yMax(), inner.yMax());
    }
};

TEST_F(PanelKeysTest, TheArrowKeysWalkThePausePagesReturnPressesAndEscapeGoesBack) {
    Race();
    ASSERT_NE(PanelNavigator::Instance, nullptr);
    EXPECT_FALSE(Nav().imgHighlight->gameObject().activeInHierarchy()) << "no highlight while racing";
    Tap(SDL_SCANCODE_ESCAPE);
    WaitUntilPaused();
    PauseView& pause = *PauseView::Instance;
    ExpectHighlightOn(*pause.btnResume);

    // Down from RESUME: the row below, its left button first; then down and left to SET.
    Tap(SDL_SCANCODE_DOWN);
    ExpectHighlightOn(*pause.btnRestart);
    Tap(SDL_SCANCODE_RIGHT);
    ExpectHighlightOn(*pause.btnQuit);
    Tap(SDL_SCANCODE_LEFT);
    // DOWN may land on any control of SET's row, so the LEFT after it is what brings the highlight
    // to its left end.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_LEFT);
    ExpectHighlightOn(*pause.btnShowSet);
    Tap(SDL_SCANCODE_UP);
    // Checks only that the choice has moved to a higher row, as y grows upwards. Which button is
    // chosen there is left open, and so is the one reached on the way back down, hence the
    // comparison of row heights below.
    EXPECT_GT(RectOf(*Nav().Selected()).center().y, RectOf(*pause.btnShowSet).center().y);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_FLOAT_EQ(RectOf(*Nav().Selected()).center().y, RectOf(*pause.btnShowSet).center().y)
        << "back down to SET's row";
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_LEFT);  // at the row's end it stays
    ExpectHighlightOn(*pause.btnShowSet);

    // Return opens the settings page on its BACK button; up to the camera dropdown, which steps on.
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(pause.imgSet->gameObject().activeSelf());
    EXPECT_FALSE(pause.imgPause->gameObject().activeSelf());
    ExpectHighlightOn(*pause.btnCloseSet);
    Tap(SDL_SCANCODE_UP);
    ExpectHighlightOn(*pause.dropCamera);
    // Read before the key press, so the test works from whichever camera is stored. Return steps
    // on by one and wraps round: from 3 it goes to 0.
    const int camera = SetManager::Get().CameraType();
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(pause.dropCamera->value(), (camera + 1) % 4);
    EXPECT_EQ(SetManager::Get().CameraType(), (camera + 1) % 4) << "the dropdown's own handler stored it";

    // Escape: the settings page closes first, then the game resumes.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(pause.imgPause->gameObject().activeSelf());
    EXPECT_TRUE(Paused()) << "back from the settings page does not resume";
    // Coming back from the settings puts the highlight on RESUME again, not on the SET button that
    // opened them.
    ExpectHighlightOn(*pause.btnResume);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(PauseView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(Nav().imgHighlight->gameObject().activeInHierarchy());
}

TEST_F(PanelKeysTest, AControllerWalksTheCrashOfferAndResultsPages) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Has to precede Race, whose frames let the back end find the controller before the list is
    // checked below.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Race(Map::Type::One);
    ASSERT_EQ(engine::Input::gamepads().size(), 1u);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(engine::Input::gamepads()[0].id);

    OverView& over = *OverView::Instance;
    over.ShowPanel();  // as the race controller does after a crash
    Steps(1);
    ExpectHighlightOn(*over.btnFree);
    Tap(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ExpectHighlightOn(*over.btnCancel);
    Tap(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ExpectHighlightOn(*over.btnFree);

    // The highlight is on btnFree at this moment, so the refusal comes from the B button itself
    // and not from pressing the chosen control.
    Tap(stick, SDL_CONTROLLER_BUTTON_B);  // back: "no thanks"
    ASSERT_TRUE(over.imgCarUp->gameObject().activeSelf());
    EXPECT_FALSE(over.imgCrashed->gameObject().activeSelf());
    ExpectHighlightOn(*over.btnGarageNextCar);
    Tap(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ExpectHighlightOn(*over.btnClose);

    // A presses whatever is highlighted, which is btnClose after the move down.
    Tap(stick, SDL_CONTROLLER_BUTTON_A);  // "results"
    ASSERT_TRUE(over.imgOver->gameObject().activeSelf());
    EXPECT_EQ(GameMgr::bp, BackPanel::Cars) << "both of the button's listeners ran";
    ExpectHighlightOn(*over.btnRestart);
    Tap(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ExpectHighlightOn(*over.btnMenu);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(PanelKeysTest, InTheWheelLayoutTheSteerKeysTurnTheWheelAndItComesBackWhenLetGo) {
    Race();
    InputSystem::Instance->SwitchController(InputSystem::kWheel);
    SteeringWheel& wheel = *InputSystem::Instance->steeringWheel;
    // Taken before the key goes down, so the sideways distance checked later covers both stretches
    // of 25 steps, one second in all.
    const float startX = Car().transform().position().x;
    Hold(SDL_SCANCODE_RIGHT, true);
    // Half a second at 0.02 s a step. The wheel turns gradually, so the angle is checked against a
    // lower bound and not an exact value.
    Steps(25);
    EXPECT_GT(wheel.wheelAngle, 150) << "turned clockwise, most of the way to full lock";
    EXPECT_GT(InputSystem::Instance->steerInput, 0.7f) << "the car steers by the wheel's own value";
    Steps(25);
    EXPECT_GT(Car().transform().position().x, startX + 0.5f);
    Hold(SDL_SCANCODE_RIGHT, false);
    // Allows 1.2 seconds for the return. The angle must then be 0, so the wheel has to stop at the
    // centre without overshooting or hovering near it.
    Steps(60);
    EXPECT_FLOAT_EQ(wheel.wheelAngle, 0) << "back to centre at the wheel's own speed";
    EXPECT_FALSE(wheel.wheelBeingHeld);
}

}  // namespace
