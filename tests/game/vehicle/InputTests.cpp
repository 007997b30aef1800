// Driver input: tilt smoothing, the arrow buttons, the on-screen wheel through real pointer events,
// the layout switch, the throttle and brake buttons, and the two generic touch widgets.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "game/vehicle/EventButtonOnPress.h"
#include "game/vehicle/InputRotate.h"
#include "game/vehicle/SteeringWheel.h"
#include "tests/game/world/WorldFixture.h"

using engine::UiDriver;

namespace {

// Checks how driver input turns into steering, throttle and brake values. The fixture wires an
// InputSystem to a player car and three layout groups. Tests set its flags, replace the static
// accelerationSource or send pointer events through UiDriver, then read the resulting fields.
// Values that develop over time need stepping: Steps runs steps of 0.02 s, while Frames runs
// frames of a length the test picks. WheelTest and PressButtonTest add a widget on the canvas, so
// their presses go through the event system.
class InputTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        car = MakePlayer({0, 0, 0}, {.frontVolume = false});
        input = MakeInput(car);
        engine::BuildScope scope;
        wControll = engine::GameObject::Create("WControl");
        aControll = engine::GameObject::Create("AControl");
        gControll = engine::GameObject::Create("GControl");
        input->wControll = wControll;
        input->aControll = aControll;
        input->gControll = gControll;
    }

    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }

    // A 300 x 300 widget at `centre` (canvas units) on a 1280 x 720 canvas.
    engine::GameObject* Widget(const char* name, engine::Vector2 centre) {
        // The canvas is built on the first call and shared by later ones. It starts out null in
        // each test, because gtest constructs a new fixture object per test.
        if (!canvas) {
            canvas = engine::GameObject::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::RectTransform>()->Stretch();
        }
        engine::GameObject* go = engine::GameObject::Create(name, &canvas->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {300, 300};
        // The position is measured from the middle of the canvas, (640, 360), so a centre of {300,
        // 300} becomes (-340, -60). With a size of 300 the widget then covers 150 to 450 on both
        // axes.
        rect->anchoredPosition = {centre.x - 640, centre.y - 360};
        go->AddComponent<engine::Image>();
        return go;
    }

    // Window pixels (origin top-left) of a canvas point on the reference window.
    static engine::Vector2 Px(float x, float y) { return {x, 720 - y}; }
    // Tests give canvas points with y upward, while the driver takes window pixels with y
    // downward, so (640, 460) is sent as (640, 260).
    static void Press(engine::Vector2 canvasPoint) {
        UiDriver::PressAt(Px(canvasPoint.x, canvasPoint.y).x, Px(canvasPoint.x, canvasPoint.y).y);
    }
    static void MoveTo(engine::Vector2 canvasPoint) {
        UiDriver::MoveTo(Px(canvasPoint.x, canvasPoint.y).x, Px(canvasPoint.x, canvasPoint.y).y);
    }
    static void ReleaseAt(engine::Vector2 canvasPoint) {
        UiDriver::ReleaseAt(Px(canvasPoint.x, canvasPoint.y).x, Px(canvasPoint.x, canvasPoint.y).y);
    }

    LineCarControl* car = nullptr;
    InputSystem* input = nullptr;
    engine::GameObject* wControll = nullptr;
    engine::GameObject* aControll = nullptr;
    engine::GameObject* gControll = nullptr;
    engine::GameObject* canvas = nullptr;
};

// ---- Layouts ------------------------------------------------------------------------------------

TEST_F(InputTest, SwitchControllerShowsOneLayoutAndAnyOtherNumberClearsEveryFlag) {
    // The rows run in sequence on one InputSystem, so each switch must also clear the flag and
    // hide the group that the row before turned on.
    const struct {
        int layout;
        bool wheel, arrows, tilt;
    } rows[] = {{2, true, false, false}, {1, false, true, false}, {0, false, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        input->SwitchController(row.layout);
        EXPECT_EQ(input->sWheelControl, row.wheel);
        EXPECT_EQ(input->arrowInput, row.arrows);
        EXPECT_EQ(input->accelInput, row.tilt);
        EXPECT_EQ(wControll->activeSelf(), row.wheel);
        EXPECT_EQ(aControll->activeSelf(), row.arrows);
        EXPECT_EQ(gControll->activeSelf(), row.tilt);
    }

    input->SwitchController(1);
    input->steerInput = 0.4f;
    input->SwitchController(5);
    EXPECT_FALSE(input->sWheelControl || input->arrowInput || input->accelInput);
    EXPECT_TRUE(aControll->activeSelf());  // the groups are left as they were
    // A held arrow and a tilt are both supplied, so an unchanged 0.4 shows that neither is read
    // once the three flags are clear.
    input->left = true;
    InputSystem::accelerationSource = [] { return engine::Vector3(-0.1f, 0, 0); };
    Steps(20);
    EXPECT_FLOAT_EQ(input->steerInput, 0.4f);  // steering keeps its last value
}

TEST_F(InputTest, ASteadyTiltOfFiveHundredthsOfGSettlesAtHalfSteering) {
    InputSystem::accelerationSource = [] { return engine::Vector3(0.05f, 0, 0); };
    input->SwitchController(0);
    Frames(21, 1.0f / 60);  // 0.35 s: half of the change
    EXPECT_NEAR(input->steerInput, 0.25f, 0.01f);
    Frames(279, 1.0f / 60);
    EXPECT_NEAR(input->steerInput, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(input->GetAxisH, input->steerInput);

    InputSystem::accelerationSource = [] { return engine::Vector3(-0.3f, 0, 0); };
    Frames(300, 1.0f / 60);
    EXPECT_FLOAT_EQ(input->steerInput, -1);  // full lock from 0.1 g
}

TEST_F(InputTest, AnArrowDropsOppositeSteeringAtOnceAndReleasingEasesBackToCentre) {
    input->SwitchController(1);
    input->steerInput = 0.6f;
    input->left = true;
    // Opposite steering is removed in a step of its own: 0.6 goes to 0 first, and the following
    // step starts to the left. From there each step adds a fixed 0.1, so ten steps give -1.
    Steps(1);
    EXPECT_FLOAT_EQ(input->steerInput, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(input->steerInput, -0.1f);
    Steps(9);
    EXPECT_FLOAT_EQ(input->steerInput, -1);  // full lock 0.2 s after the drop

    input->right = true;
    Steps(1);
    EXPECT_FLOAT_EQ(input->steerInput, 0);  // both held

    input->left = false;
    input->right = false;
    // The both-held case left the value at 0, so it is put back to -1. Easing back is
    // proportional: a step removes a tenth of what remains, which gives -0.9 and then -0.81, not
    // -0.8.
    input->steerInput = -1;
    Steps(1);
    EXPECT_FLOAT_EQ(input->steerInput, -0.9f);
    Steps(1);
    EXPECT_FLOAT_EQ(input->steerInput, -0.81f);
}

TEST_F(InputTest, WithoutACarNothingIsSampled) {
    input->lineCarControl = nullptr;
    input->SwitchController(0);
    InputSystem::accelerationSource = [] { return engine::Vector3(0.05f, 0, 0); };
    Steps(20);
    EXPECT_FLOAT_EQ(input->steerInput, 0);
}

// ---- The steering wheel -------------------------------------------------------------------------

class WheelTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        engine::BuildScope scope;
        engine::GameObject* picture = Widget("Wheel", kCentre);
        wheel = engine::GameObject::Create("WheelControl")->AddComponent<SteeringWheel>();
        wheel->UI_Element = picture->GetComponent<engine::Image>();
        input->steeringWheel = wheel;
    }

    // A point `radius` from the centre at `degrees` clockwise from straight up.
    static engine::Vector2 At(float degrees, float radius = 100) {
        // Sine gives x and cosine gives y because zero degrees points up and angles grow
        // clockwise: At(90) is (740, 360), straight to the right.
        float r = degrees * engine::Mathf::Deg2Rad;
        return {kCentre.x + radius * std::sin(r), kCentre.y + radius * std::cos(r)};
    }

    static constexpr engine::Vector2 kCentre{640, 360};
    SteeringWheel* wheel = nullptr;
};

TEST_F(WheelTest, TurningClockwiseOnEitherHalfTurnsTheWheelPositive) {
    // One step has to run before the first press, so that centerPoint, which the drag angles are
    // measured around, holds the middle of the picture.
    Steps(1);
    EXPECT_EQ(wheel->centerPoint, kCentre);
    const struct {
        const char* name;
        float from, to;  // degrees clockwise from up
        float turned;
    } rows[] = {{"right half, clockwise", 90, 135, 45},
                {"left half, clockwise", 270, 315, 45},
                {"right half, anticlockwise", 135, 60, -75}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No step runs between rows, so the wheel does not return to the centre by itself and is
        // reset by hand. For the same reason the angle is still unchanged after the release.
        wheel->wheelAngle = 0;
        Press(At(row.from));
        EXPECT_TRUE(wheel->wheelBeingHeld);
        MoveTo(At(row.to));
        EXPECT_NEAR(wheel->GetAngle(), row.turned, 0.01);
        ReleaseAt(At(row.to));
        EXPECT_FALSE(wheel->wheelBeingHeld);
        EXPECT_NEAR(wheel->GetAngle(), row.turned, 0.01);
    }
}

TEST_F(WheelTest, DragsWithinTwentyUnitsOfTheCentreDoNotTurnTheWheel) {
    Steps(1);
    Press(At(90, 15));
    MoveTo(At(170, 15));
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0);
    EXPECT_NEAR(wheel->wheelPrevAngle, 170, 0.01);  // the angle is followed, the wheel is not turned
    // From 170 to 210 the finger sweeps 40 degrees but the expected total is 20, the size of the
    // second move; passing the bottom of the wheel adds nothing.
    MoveTo(At(190, 60));
    MoveTo(At(210, 60));
    EXPECT_NEAR(wheel->GetAngle(), 20, 0.01);  // out of the dead zone the turn counts again
    ReleaseAt(At(210, 60));
}

TEST_F(WheelTest, TheAngleIsClampedAndFeedsTheSteeringWhileTheWheelLayoutIsActive) {
    input->SwitchController(2);
    wheel->f = -1;
    Steps(1);
    Press(At(0));
    for (float a = 10; a < 180; a += 20) MoveTo(At(a));
    for (float a = 190; a < 360; a += 20) MoveTo(At(a));  // on round the left half, past 200
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 200);
    Steps(1);
    EXPECT_FLOAT_EQ(input->steerInput, -1);
    // A clockwise turn is a negative rotation about z. The angle between the two orientations is
    // compared, because -200 and 160 degrees are the same pose with different Euler numbers.
    EXPECT_LT(engine::Quaternion::Angle(wheel->UI_Element->transform().localRotation,
                                        engine::Quaternion::Euler(0, 0, -200)),
              0.01f);
    ReleaseAt(At(350));
}

TEST_F(WheelTest, ReleasedFromTwoHundredDegreesItIsBackInTheCentreInOneSecond) {
    Steps(1);
    wheel->wheelAngle = 200;
    // The return is linear at 200 degrees per second: 59 frames of 1/60 s take off about 196.7 and
    // leave 3.3, and two more frames end at 0 without passing it.
    Frames(59, 1.0f / 60);
    EXPECT_GT(wheel->GetAngle(), 0);
    EXPECT_LT(wheel->GetAngle(), 4);
    Frames(2, 1.0f / 60);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0);

    wheel->wheelAngle = -30;
    wheel->wheelBeingHeld = true;  // a held wheel stays where the finger keeps it
    Frames(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), -30);
}

// ---- Buttons ------------------------------------------------------------------------------------

TEST_F(InputTest, ThrottleAndBrakeButtonsSetTheirValuesAndTheBrakeLights) {
    Steps(1);  // Start: the Mobile layout
    input->Accel(true);
    EXPECT_FLOAT_EQ(input->motorInput, 1);
    input->Accel(false);
    EXPECT_FLOAT_EQ(input->motorInput, 0);

    input->Brake(true);
    EXPECT_EQ(input->handBrake, 1);
    EXPECT_TRUE(car->rearLight->activeSelf());
    input->Brake(false);
    EXPECT_EQ(input->handBrake, 0);
    EXPECT_FALSE(car->rearLight->activeSelf());

    input->Throttle();
    EXPECT_FLOAT_EQ(input->motorInput, 1);
    // The flag stays set for the rest of the test, which is why the Throttle call in the Keyboard
    // part gives -1 too.
    input->reversing = true;
    input->Throttle();
    EXPECT_FLOAT_EQ(input->motorInput, -1);
    input->ThrottleRelease();
    EXPECT_FLOAT_EQ(input->motorInput, 0);

    input->Steer(true);
    EXPECT_FLOAT_EQ(input->steerInput, 0.2f);  // toward 1 by ten times the frame time
    input->Steer(false);
    EXPECT_FLOAT_EQ(input->steerInput, 0.2f + (-1 - 0.2f) * 0.2f);
    input->SteerRelease();
    EXPECT_FLOAT_EQ(input->steerInput, 0);

    input->controllType = InputType::Keyboard;  // release operations act only in Mobile
    input->Throttle();
    input->steerInput = 0.5f;
    input->ThrottleRelease();
    input->SteerRelease();
    EXPECT_FLOAT_EQ(input->motorInput, -1);
    EXPECT_FLOAT_EQ(input->steerInput, 0.5f);
}

// Counts the button's press and release events, so tests can tell how often each fires while a
// pointer is held on the widget.
class PressButtonTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        engine::BuildScope scope;
        button = Widget("Hold", kAt)->AddComponent<EventButtonOnPress>();
        button->onPress.AddListener([this] { ++presses; });
        button->onRelease.AddListener([this] { ++releases; });
    }

    static constexpr engine::Vector2 kAt{300, 300};
    EventButtonOnPress* button = nullptr;
    int presses = 0;
    int releases = 0;
};

TEST_F(PressButtonTest, ATapShorterThanTheIntervalFiresOnlyOnRelease) {
    Frames(1, 0.03f);
    Press(kAt);
    Frames(3, 0.03f);  // 0.09 s
    ReleaseAt(kAt);
    Frames(3, 0.03f);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(PressButtonTest, AHeldPressFiresEveryFrameOrOnceAfterTheInterval) {
    // The held time passes 0.1 s at frame four (0.12 s), and frames four to ten make up the 7
    // presses of the repeating case.
    const struct {
        bool invokeOnce;
        int presses;
    } rows[] = {{false, 7}, {true, 1}};  // 10 frames of 0.03 s: longer than 0.1 s from the 4th on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.invokeOnce);
        presses = releases = 0;
        button->invokeOnce = row.invokeOnce;
        Frames(1, 0.03f);
        Press(kAt);
        Frames(10, 0.03f);
        ReleaseAt(kAt);
        EXPECT_EQ(presses, row.presses);
        EXPECT_EQ(releases, 1);
        EXPECT_FALSE(button->hadInvoke);
    }
}

TEST_F(PressButtonTest, DraggingOffTheButtonReleasesOnceAndHoveringOutReleasesNothing) {
    Frames(1, 0.03f);
    Press(kAt);
    // The button ends 150 units from its centre, so 400 is well outside. Leaving it counts as the
    // release, and lifting the finger afterwards must not count again.
    MoveTo({kAt.x + 400, kAt.y});
    EXPECT_EQ(releases, 1);
    ReleaseAt({kAt.x + 400, kAt.y});
    EXPECT_EQ(releases, 1);

    const int mouse = engine::EventSystem::kMousePointerId;
    // The mouse enters and leaves with nothing pressed, so the exit has to be told apart from
    // dragging a held press off the button.
    UiDriver::MoveTo(Px(kAt.x, kAt.y).x, Px(kAt.x, kAt.y).y, mouse);
    UiDriver::MoveTo(Px(kAt.x + 400, kAt.y).x, Px(kAt.x + 400, kAt.y).y, mouse);
    EXPECT_EQ(releases, 1);
}

TEST_F(InputTest, DraggingSpinsTheObjectAgainstTheDragWhichThenComesToRest) {
    engine::GameObject* spun = engine::GameObject::Create("Model");
    InputRotate* rotate = nullptr;
    {
        engine::BuildScope scope;
        rotate = Widget("Spin", {640, 360})->AddComponent<InputRotate>();
        rotate->rotateObj = spun;
    }
    Steps(1);
    EXPECT_FLOAT_EQ(rotate->speed, 30 * 0.98f);  // the initial gentle spin eases off
    EXPECT_GT(engine::Quaternion::Angle(spun->transform().localRotation, engine::Quaternion::identity()),
              0.5f);

    Press({600, 360});
    EXPECT_FALSE(rotate->up);
    EXPECT_FLOAT_EQ(rotate->speed, 0);
    MoveTo({650, 360});
    EXPECT_FLOAT_EQ(rotate->speed, -50);  // dragged right: negative spin
    // Speed is replaced by the latest move, not summed: 20 units to the left give 20, where a sum
    // would give -30.
    MoveTo({630, 360});
    EXPECT_FLOAT_EQ(rotate->speed, 20);
    ReleaseAt({630, 360});
    EXPECT_TRUE(rotate->up);
    // A step keeps 98 percent of the speed, so 500 steps reduce 20 to about 0.0008, only just
    // inside the tolerance of 0.001. Noticeably fewer steps would fail the check.
    Steps(500);
    EXPECT_NEAR(rotate->speed, 0, 1e-3);
}

}  // namespace
