/*
 * Checks the UI listener list, buttons, dropdowns, toggles and filled images through what a
 * listener, a caption or the log shows. The UIEvent cases need no engine, while the widget cases
 * build on UiTest, whose constructor gives each one its own engine and canvas. Pointer input is
 * only queued by Push and reaches the widgets in the next Frame, so state is read after a Frame or
 * a Tap; setters are called directly and checked at once. Where warnings matter, a LogCapture is
 * created just ahead of the calls it should count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = PointerInput::Kind;

// Centre of the 1280x720 canvas. Px flips y as 720 - 360 = 360, so this point has the same
// coordinates in canvas and window space.
constexpr Vector2 kMiddle{640, 360};

// ---------------------------------------------------------------------------------------------
// UIEvent

TEST(UIEventTest, ListenersRunInRegistrationOrderWithTheSameArguments) {
    UIEvent<int, std::string> event;
    std::vector<std::string> calls;
    event.AddListener([&](int n, std::string s) { calls.push_back("first " + std::to_string(n) + s); });
    event.AddListener([&](int n, std::string s) { calls.push_back("second " + std::to_string(n) + s); });
    event.Invoke(7, "x");
    EXPECT_THAT(calls, ElementsAre("first 7x", "second 7x"));
    EXPECT_EQ(event.listenerCount(), 2);

    event.RemoveAllListeners();
    event.Invoke(1, "y");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(event.listenerCount(), 0);
}

// Listeners may edit the event that is calling them. Each Invoke runs the list as it stood when it
// began, so an addition waits and a removal does not cut the pass short.
TEST(UIEventTest, EditsDuringInvokeTakeEffectFromTheNextInvoke) {
    UIEvent<> event;
    std::vector<std::string> calls;
    event.AddListener([&] {
        calls.push_back("a");
        event.AddListener([&] { calls.push_back("added"); });
    });
    event.AddListener([&] { calls.push_back("b"); });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    calls.clear();
    // The listener "a" registers another "added" here as well, yet only the one from the first
    // pass runs; the second copy would first run in a third Invoke.
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b", "added"));

    // Clearing from inside the first listener leaves the second one to finish the pass. The second
    // Invoke then finds an empty list, so two passes give only two entries.
    UIEvent<> clearing;
    calls.clear();
    clearing.AddListener([&] {
        calls.push_back("clears");
        clearing.RemoveAllListeners();
    });
    clearing.AddListener([&] { calls.push_back("still runs"); });
    clearing.Invoke();
    clearing.Invoke();
    EXPECT_THAT(calls, ElementsAre("clears", "still runs"));
}

// The copy is taken while the event holds only "old". Adding to the copy must not reach the event,
// and assigning over the event must not reach the copy, so the copy still runs "old" and then its
// own listener.
TEST(UIEventTest, AssigningReplacesAndCopiesAreIndependent) {
    std::vector<std::string> calls;
    UIEvent<> event;
    event.AddListener([&] { calls.push_back("old"); });
    UIEvent<> copy = event;
    copy.AddListener([&] { calls.push_back("copy only"); });

    UIEvent<> fresh;
    fresh.AddListener([&] { calls.push_back("new"); });
    event = fresh;
    event.Invoke();
    copy.Invoke();
    EXPECT_THAT(calls, ElementsAre("new", "old", "copy only"));
}

// The empty callable is turned away by AddListener, so the count stays at zero and Invoke has
// nothing to call. One warning covers the whole sequence.
TEST(UIEventTest, AnEmptyListenerIsRefusedWithAWarning) {
    LogCapture log;
    UIEvent<> event;
    event.AddListener(UIEvent<>::Listener());
    event.Invoke();
    EXPECT_EQ(event.listenerCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 1);
}

// ---------------------------------------------------------------------------------------------
// Button

using ButtonTest = UiTest;

TEST_F(ButtonTest, ClickRunsEveryListenerInRegistrationOrder) {
    Button* button = MakeButton("Buy", kMiddle);
    std::vector<int> calls;
    button->onClick.AddListener([&] { calls.push_back(1); });
    button->onClick.AddListener([&] { calls.push_back(2); });
    Tap(kMiddle);
    Tap(kMiddle);
    EXPECT_THAT(calls, ElementsAre(1, 2, 1, 2));
}

// Both buttons fill the same square, and the one created later takes the press. Being locked stops
// its own click but does not let the press fall through to the button beneath.
TEST_F(ButtonTest, NonInteractableButtonSwallowsThePressWithoutActing) {
    Button* under = MakeButton("Under", kMiddle);
    Button* locked = MakeButton("Locked", kMiddle);
    locked->interactable = false;
    Probe(&locked->gameObject(), "Locked");
    int underClicks = 0;
    int lockedClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    locked->onClick.AddListener([&] { ++lockedClicks; });
    // Down and Up go in separate frames, unlike in Tap, so that pressed() can be read while the
    // pointer is still held.
    Push(Kind::Down, Px(kMiddle));
    Frame();
    EXPECT_FALSE(locked->pressed()) << "a locked button never shows pressed";
    Push(Kind::Up, Px(kMiddle));
    Frame();
    EXPECT_EQ(lockedClicks, 0);
    EXPECT_EQ(underClicks, 0);
    // Exit follows Click although the pointer never moved: releasing it also ends the hover.
    EXPECT_THAT(Take(), ElementsAre("Locked:Enter", "Locked:Down", "Locked:Select", "Locked:Up",
                                    "Locked:Click", "Locked:Exit"))
        << "other behaviours on the locked button still see the events";

    locked->interactable = true;
    Tap(kMiddle);
    EXPECT_EQ(lockedClicks, 1);
}

TEST_F(ButtonTest, PressedWhileHeldAndOverTheButton) {
    Button* button = MakeButton("Gas", kMiddle);
    EXPECT_FALSE(button->pressed());
    Push(Kind::Down, Px(kMiddle));
    Frame();
    EXPECT_TRUE(button->pressed());
    // The button spans x 590 to 690, so a move to x 840 is well outside it while the pointer stays
    // down.
    Push(Kind::Move, Px({kMiddle.x + 200, kMiddle.y}));
    Frame();
    EXPECT_FALSE(button->pressed()) << "slid off";
    Push(Kind::Move, Px(kMiddle));
    Frame();
    EXPECT_TRUE(button->pressed()) << "slid back";
    // The pointer is still down and over the button here, so only a press dropped on deactivation
    // can make the next check hold.
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    EXPECT_FALSE(button->pressed()) << "deactivating forgets the press";
    Push(Kind::Up, Px(kMiddle));
    Frame();
    EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, ButtonOnAnInactiveObjectRunsNothing) {
    // Anchors from corner to corner with zero size make this parent cover the whole canvas. The
    // button is switched off through it and its own active flag is never touched.
    GameObject* screen = Widget("Screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Button* button = MakeButton("Start", kMiddle, 100, screen);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    screen->SetActive(false);
    Tap(kMiddle);
    EXPECT_EQ(clicks, 0);
    screen->SetActive(true);
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------------------------
// Dropdown

class DropdownTest : public UiTest {
public:
    // Every dropdown case starts from three options, so valid indices are 0 to 2, with a listener
    // that records each notified value.
    DropdownTest() {
        GameObject* go = Panel("Mode", kMiddle, 200);
        dropdown = go->AddComponent<Dropdown>();
        caption = Widget("Caption", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, go)->AddComponent<Text>();
        dropdown->captionText = caption;
        dropdown->AddOptions({"Free", "Time", "Police"});
        dropdown->onValueChanged.AddListener([this](int v) { notified.push_back(v); });
    }

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> notified;
};

// One row of the SetValue table. Notifying depends on whether the clamped value differs from the
// start, warning on whether the request was out of range, so the two flags vary independently.
struct SetValueCase {
    int start;
    int requested;
    int expected;
    bool notifies;
    bool warns;
};

TEST_F(DropdownTest, SetValueClampsAndNotifiesOnlyOnChange) {
    // For example, 2 -> 9 clamps to 2, which is no change, so it warns without notifying; 1 -> -3
    // clamps to 0 and does both.
    const SetValueCase cases[] = {
        {0, 2, 2, true, false}, {2, 2, 2, false, false}, {0, 5, 2, true, true},
        {2, 9, 2, false, true}, {1, -3, 0, true, true},  {0, -1, 0, false, true},
    };
    for (const SetValueCase& c : cases) {
        const std::string what = std::to_string(c.start) + " -> " + std::to_string(c.requested);
        // The start value is set silently and the record cleared, so each row sees only the
        // effects of its own SetValue.
        dropdown->SetValueWithoutNotify(c.start);
        notified.clear();
        LogCapture log;
        dropdown->SetValue(c.requested);
        EXPECT_EQ(dropdown->value(), c.expected) << what;
        EXPECT_EQ(caption->text, dropdown->options[static_cast<size_t>(c.expected)]) << what;
        EXPECT_EQ(notified, c.notifies ? std::vector<int>{c.expected} : std::vector<int>{}) << what;
        EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), c.warns ? 1 : 0) << what;
    }
}

// The caption must be updated before listeners run; in the opposite order this one would read "1
// Free".
TEST_F(DropdownTest, ListenersSeeTheNewValueAndCaption) {
    std::string seen;
    dropdown->onValueChanged.AddListener([&](int v) { seen = std::to_string(v) + " " + caption->text; });
    dropdown->SetValue(1);
    EXPECT_EQ(seen, "1 Time");
}

// The fixture's recording listener goes with the old event, which is why nothing lands in
// notified.
TEST_F(DropdownTest, AssigningANewEventReplacesEveryListener) {
    std::vector<std::string> calls;
    dropdown->onValueChanged = UIEvent<int>();
    dropdown->onValueChanged.AddListener([&](int v) { calls.push_back("new " + std::to_string(v)); });
    dropdown->SetValue(2);
    EXPECT_THAT(notified, IsEmpty());
    EXPECT_THAT(calls, ElementsAre("new 2"));
}

TEST_F(DropdownTest, ClickOpensTheListAndPickingAnOptionClosesIt) {
    EXPECT_FALSE(dropdown->isExpanded());
    Tap(kMiddle);
    EXPECT_TRUE(dropdown->isExpanded());
    EXPECT_TRUE(dropdown->Select(2));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_THAT(notified, ElementsAre(2));
    // The list is already closed at this point, so Select does not need it open. True means the
    // option was accepted, not that the value changed.
    EXPECT_TRUE(dropdown->Select(2)) << "picking the current option is allowed and silent";
    EXPECT_THAT(notified, ElementsAre(2));
}

// SetValue clamps an index out of range, but Select rejects it, returns false and leaves the value
// alone.
TEST_F(DropdownTest, SelectRefusesWhatAPlayerCouldNotPick) {
    LogCapture log;
    EXPECT_FALSE(dropdown->Select(3));
    EXPECT_FALSE(dropdown->Select(-1));
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 2);

    dropdown->interactable = false;
    Tap(kMiddle);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_FALSE(dropdown->Select(1));

    // Made interactable again so that the inactive object is the only reason left for the refusal.
    dropdown->interactable = true;
    dropdown->gameObject().SetActive(false);
    EXPECT_FALSE(dropdown->Select(1));
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_THAT(notified, IsEmpty());
}

TEST_F(DropdownTest, ClosingTheDropdownObjectHidesItsList) {
    Tap(kMiddle);
    // Stops the case if the tap failed to open the list, since the last check would then pass
    // without proving anything.
    ASSERT_TRUE(dropdown->isExpanded());
    dropdown->gameObject().SetActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownTest, EmptyOptionsHoldValueZeroAndAnEmptyCaption) {
    // Starts from 2 so that the reset to 0 is visible. This is also the only notification
    // expected: neither clearing the options nor the later SetValue reports a change.
    dropdown->SetValue(2);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
    LogCapture log;
    dropdown->SetValue(4);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 0) << "with no options there is nothing to clamp to";
    EXPECT_THAT(notified, ElementsAre(2));
}

TEST_F(DropdownTest, CaptionShowsTheValueOnceTheSceneIsWired) {
    Dropdown* built = nullptr;
    Text* label = nullptr;
    {
        // While the scope is open the value is set before the caption is wired, and the label
        // stays empty even after wiring. The caption is filled in once the scope closes, so wiring
        // order inside it does not matter.
        BuildScope scope;
        GameObject* go = Panel("Built", {100, 100});
        built = go->AddComponent<Dropdown>();
        built->options = {"Low", "High"};
        built->SetValueWithoutNotify(1);
        label = Widget("Label", {}, go)->AddComponent<Text>();
        built->captionText = label;
        EXPECT_EQ(label->text, "");
    }
    EXPECT_EQ(label->text, "High");
}

// ---------------------------------------------------------------------------------------------
// Toggle

using ToggleTest = UiTest;

TEST_F(ToggleTest, FlipsOnClickAndNotifiesOnlyOnChange) {
    GameObject* go = Panel("Sound", kMiddle);
    auto* toggle = go->AddComponent<Toggle>();
    auto* check = Widget("Check", {}, go)->AddComponent<Image>();
    // The check mark has the default 100x100 layout and covers the whole panel, so it is kept out
    // of raycasts and the tap lands on the panel's own image.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // Brings the check mark in line with the off state without adding an entry to changes.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled);
    Tap(kMiddle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled);
    // Already on after the first tap, so this adds nothing; the two recorded changes come from the
    // two taps.
    toggle->SetIsOn(true);
    Tap(kMiddle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled);
    EXPECT_THAT(changes, ElementsAre(true, false));

    toggle->interactable = false;
    Tap(kMiddle);
    EXPECT_FALSE(toggle->isOn());
}

// ---------------------------------------------------------------------------------------------
// Image

using ImageTest = UiTest;

// Out-of-range amounts, infinity included, are clamped silently, unlike a dropdown's value. NaN
// compares false with every bound, so it needs its own handling: it reads as 0 and is the only
// input that warns.
TEST_F(ImageTest, FillAmountIsClampedAndNaNReadsAsEmpty) {
    struct Case {
        float requested;
        float expected;
        int warnings;
    };
    const Case cases[] = {
        {0.25f, 0.25f, 0},
        {0, 0, 0},
        {1, 1, 0},
        {-0.5f, 0, 0},
        {1.0000001f, 1, 0},
        {7, 1, 0},
        {std::numeric_limits<float>::infinity(), 1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 1},
    };
    auto* image = Panel("Fuel", kMiddle)->GetComponent<Image>();
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        LogCapture log;
        // Resets to a value that no row expects, so a result of 0 or 1 must come from the call
        // under test and cannot be left over from the row before.
        image->SetFillAmount(0.5f);
        image->SetFillAmount(c.requested);
        EXPECT_EQ(image->fillAmount(), c.expected) << c.requested;
        EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), c.warnings) << c.requested;
    }
}

}  // namespace
}  // namespace engine::ui_test
