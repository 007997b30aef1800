// The frame state every back end fills: key edges, focus, controllers, the dead zone, and Input
// reading at rest without a back end.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/NullInputBackend.h"

using engine::Gamepad;
using engine::GamepadButton;
using engine::Input;
using engine::InputState;
using engine::Key;

// Each row starts on a fresh InputState, so edges left by one case cannot leak into the next. The
// events run between two BeginFrame calls, and a tap such as {true, false} must leave both keyDown
// and keyUp set while keyHeld is already false; otherwise code that reads keys once per frame
// would miss it.
TEST(InputState, KeyEdgesLastOneFrame) {
    // Events within one frame, and what the frame reads after them.
    const struct {
        std::vector<bool> events;  // true: down, false: up
        bool held, down, up;
    } cases[] = {
        {{true}, true, true, false},
        {{true, true}, true, true, false},   // a repeat is not a second press
        {{true, false}, false, true, true},  // a tap inside one frame
        {{false}, false, false, false},      // an up never seen down
    };
    for (const auto& c : cases) {
        InputState s;
        s.BeginFrame();
        for (bool e : c.events) s.SetKey(Key::W, e);
        EXPECT_EQ(s.keyHeld[static_cast<size_t>(Key::W)], c.held);
        EXPECT_EQ(s.keyDown[static_cast<size_t>(Key::W)], c.down);
        EXPECT_EQ(s.keyUp[static_cast<size_t>(Key::W)], c.up);
        // BeginFrame drops the edges but not the held state, so a key with no new event stays
        // held.
        s.BeginFrame();
        EXPECT_EQ(s.keyHeld[static_cast<size_t>(Key::W)], c.held) << "held survives the frame";
        EXPECT_FALSE(s.keyDown[static_cast<size_t>(Key::W)]);
        EXPECT_FALSE(s.keyUp[static_cast<size_t>(Key::W)]);
    }
}

TEST(InputState, LosingFocusReleasesHeldKeys) {
    InputState s;
    s.SetKey(Key::Up, true);
    // This clears the press edge, so the checks below see only what the loss of focus does: it
    // ends the hold and raises keyUp, as a real release would.
    s.BeginFrame();
    s.SetFocus(false);
    EXPECT_TRUE(s.focusLost);
    EXPECT_FALSE(s.focused);
    EXPECT_FALSE(s.keyHeld[static_cast<size_t>(Key::Up)]);
    EXPECT_TRUE(s.keyUp[static_cast<size_t>(Key::Up)]);
    s.BeginFrame();
    // BeginFrame has cleared focusLost, and focused is already false, so the repeated call has no
    // change to report.
    s.SetFocus(false);
    EXPECT_FALSE(s.focusLost) << "a second loss is no new edge";
    s.SetFocus(true);
    EXPECT_TRUE(s.focusGained);
}

TEST(InputState, GamepadsAreFoundByIdAndButtonsHaveEdges) {
    InputState s;
    s.AddGamepad(7).name = "pad";
    EXPECT_EQ(&s.AddGamepad(7), &s.gamepads[0]) << "adding a connected id twice keeps one entry";
    // The pointer leads into the state's own entry: the button set through it is read back through
    // gamepads[0] below. It is not used after RemoveGamepad.
    Gamepad* pad = s.FindGamepad(7);
    ASSERT_NE(pad, nullptr);
    InputState::SetButton(*pad, GamepadButton::Start, true);
    EXPECT_TRUE(pad->GetButtonDown(GamepadButton::Start));
    s.BeginFrame();
    EXPECT_TRUE(s.gamepads[0].GetButton(GamepadButton::Start));
    EXPECT_FALSE(s.gamepads[0].GetButtonDown(GamepadButton::Start));
    s.RemoveGamepad(7);
    EXPECT_TRUE(s.gamepads.empty());
    EXPECT_EQ(s.FindGamepad(7), nullptr);
}

TEST(Gamepad, DeadZoneReadsRestAndStretchesTheRest) {
    // These values fit a dead zone of 0.15 with the remainder stretched to 0..1 and the sign kept:
    // (0.575 - 0.15) / 0.85 = 0.5. Input beyond the range, such as -1.01, is clamped to -1.
    const struct {
        float raw, expected;
    } cases[] = {{0, 0}, {0.1f, 0}, {-0.15f, 0}, {1, 1}, {-1, -1}, {-1.01f, -1}, {0.575f, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(Gamepad::ApplyDeadZone(c.raw), c.expected, 1e-5f) << c.raw;
}

TEST(Input, ReadsAtRestWithoutABackEndAndFollowsTheLiveOne) {
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::focused());
    EXPECT_TRUE(Input::gamepads().empty());
    EXPECT_FALSE(Input::hasAccelerometer());
    {
        engine::Engine e;
        auto* null = e.AddSystem(std::make_unique<engine::NullInputBackend>());
        // The addresses are compared, so Input must read the back end's own state and not a copy.
        // The inner scope destroys the engine before the last check.
        EXPECT_EQ(&Input::state(), &null->state());
        e.Frame(0.02f);
        EXPECT_FALSE(Input::GetKey(Key::Space));
        EXPECT_FALSE(Input::quitRequested());
    }
    EXPECT_EQ(engine::InputBackend::Live(), nullptr) << "the state goes with the engine";
}
