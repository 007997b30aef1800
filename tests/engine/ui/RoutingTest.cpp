/*
 * Drives the UI event system with queued pointer input and checks which widget reacts, in what
 * order, and what callbacks or bad input may change on the way. Panels are given probes that write
 * entries such as "A:Down" to a shared journal. Push queues input in window pixels for Frame to
 * drain, while Tap takes a canvas point and runs the frame itself. Take returns the journal and
 * empties it, so each expected list holds only what happened since the previous Take. The
 * selection lives on between taps within a test, which is why later lists lack a Select entry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = PointerInput::Kind;

// In canvas units with y up; Px turns such a point into a window position for Push.
constexpr Vector2 kMiddle{640, 360};

// ---------------------------------------------------------------------------------------------
// Which widget takes a tap in the middle of the canvas

struct TopmostCase {
    // Also becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(UiTest&)> build;  // widgets covering kMiddle, each with a probe of its name
    std::vector<std::string> expected;   // the clicks journaled
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TopmostCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TopmostCase& c, std::ostream* os) {
    *os << c.name;
}

// One object is both fixture and parameter holder, so the test body can pass itself to the case's
// build function, which then uses the fixture's helpers.
class TopmostTest : public UiTest, public ::testing::WithParamInterface<TopmostCase> {};

// Panels made here share centre and size, so they overlap completely and only stacking or hit
// rules can decide between them.
GameObject* Probed(UiTest& t, const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = t.Panel(name, kMiddle, 100, parent);
    t.Probe(go, name);
    return go;
}

TEST_P(TopmostTest, TapGoesToTheTopmostHittableWidget) {
    GetParam().build(*this);
    Tap(kMiddle);
    Journal clicks;
    // A tap also journals Enter, Down, Select and more. Keeping only the clicks lets a case name
    // just the winner, or nothing when the click is lost.
    for (const std::string& entry : Take())
        if (entry.ends_with(":Click")) clicks.push_back(entry);
    EXPECT_EQ(clicks, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, TopmostTest,
    ::testing::Values(
        TopmostCase{"LaterSiblingWins",
                    [](UiTest& ui) {
                        Probed(ui, "A");
                        Probed(ui, "B");
                    },
                    {"B:Click"}},
        TopmostCase{
            "ChildIsAboveItsParent", [](UiTest& ui) { Probed(ui, "A1", Probed(ui, "A")); }, {"A1:Click"}},
        TopmostCase{"LaterSiblingIsAboveTheChildrenOfAnEarlierOne",
                    [](UiTest& ui) {
                        Probed(ui, "A1", Probed(ui, "A"));
                        Probed(ui, "B");
                    },
                    {"B:Click"}},
        TopmostCase{"HigherSortOrderCanvasWinsThoughMadeEarlier",
                    [](UiTest& ui) {
                        // Front is made first, so creation order alone would favour Back; 5
                        // against 1 has to outweigh it.
                        ui.canvas->sortOrder = 5;
                        Probed(ui, "Front");
                        GameObject* back = GameObject::Create("Back canvas");
                        back->AddComponent<Canvas>()->sortOrder = 1;
                        Probed(ui, "Back", back);
                    },
                    {"Front:Click"}},
        TopmostCase{"EqualSortOrderLaterCanvasWins",
                    [](UiTest& ui) {
                        Probed(ui, "First");
                        // Neither canvas sets a sort order, so the two tie and the later one is on
                        // top.
                        GameObject* second = GameObject::Create("Second canvas");
                        second->AddComponent<Canvas>();
                        Probed(ui, "Second", second);
                    },
                    {"Second:Click"}},
        TopmostCase{
            "NestedCanvasSortOrderLiftsItsSubtree",
            [](UiTest& ui) {
                // Stretched over the whole canvas and made before Plain, so sibling order would
                // give the tap to Plain. The nested canvas's order of 2 has to raise Lifted above
                // it.
                GameObject* nested = ui.Widget("Nested", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
                nested->AddComponent<Canvas>()->sortOrder = 2;
                Probed(ui, "Lifted", nested);
                Probed(ui, "Plain");
            },
            {"Lifted:Click"}},
        TopmostCase{"RaycastTargetOffPassesThrough",
                    [](UiTest& ui) {
                        Probed(ui, "Under");
                        // Glass is on top and its probe is live, so the flag on its graphic is all
                        // that lets the tap through.
                        Probed(ui, "Glass")->GetComponent<Image>()->raycastTarget = false;
                    },
                    {"Under:Click"}},
        TopmostCase{"DisabledGraphicPassesThrough",
                    [](UiTest& ui) {
                        Probed(ui, "Under");
                        // Only the Image is switched off, the probe stays enabled: being hit
                        // depends on the graphic, not on the behaviours beside it.
                        Probed(ui, "Off")->GetComponent<Image>()->enabled = false;
                    },
                    {"Under:Click"}},
        TopmostCase{"InactiveParentHidesItsChildren",
                    [](UiTest& ui) {
                        Probed(ui, "Under");
                        GameObject* parent = ui.Widget("Closed", {});
                        // Hidden is never switched off itself; the inactive parent alone has to
                        // keep it from being hit.
                        Probed(ui, "Hidden", parent);
                        parent->SetActive(false);
                    },
                    {"Under:Click"}},
        TopmostCase{"ScaleZeroTakesNoHit",
                    [](UiTest& ui) {
                        Probed(ui, "Under");
                        Probed(ui, "Shrunk")->transform().localScale = Vector3::zero();
                    },
                    {"Under:Click"}},
        TopmostCase{"ScaledUpChildIsHitOutsideItsUnscaledRect",
                    [](UiTest& ui) {
                        // Unscaled, the panel spans x 683 to 687 and misses the tap at 640. Scaled
                        // by 30 about its centre at 685 it is 120 wide, from 625 to 745, and is
                        // hit.
                        GameObject* small = ui.Panel("Small", {kMiddle.x + 45, kMiddle.y}, 4);
                        small->transform().localScale = {30, 30, 1};
                        ui.Probe(small, "Small");
                    },
                    {"Small:Click"}},
        TopmostCase{"WidgetWithoutBehaviourStillBlocks",
                    [](UiTest& ui) {
                        Probed(ui, "Under");
                        // Cover has no probe, yet the click does not fall through to Under. Events
                        // climb from the hit widget to its parents, not to siblings beneath it, so
                        // the expected list is empty.
                        ui.Panel("Cover", kMiddle);
                    },
                    {}},
        TopmostCase{"GraphicBeingDestroyedTakesNoHit",
                    [](UiTest& ui) {
                        Probed(ui, "Under");
                        // Destroy frees the object only at the end of a frame, so Doomed still
                        // exists while the tap is routed and has to be passed over because it is
                        // marked.
                        Destroy(Probed(ui, "Doomed"));
                    },
                    {"Under:Click"}}),
    [](const ::testing::TestParamInfo<TopmostCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Event order and data

using RoutingTest = UiTest;

TEST_F(RoutingTest, FingerTapEntersPressesSelectsReleasesClicksAndExits) {
    PointerProbe* a = Probe(Panel("A", kMiddle), "A");
    // Off unless asked for, so the other tests' lists carry no UpdateSelected entries. In a frame
    // with input the update comes after the pointer events.
    a->noteUpdates = true;
    Tap(kMiddle);
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Select", "A:Up", "A:Click", "A:Exit",
                                    "A:UpdateSelected"));
    EXPECT_EQ(events->currentSelected(), &a->gameObject());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:UpdateSelected")) << "the selection is told every frame";

    Tap(kMiddle);
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit", "A:UpdateSelected"))
        << "pressing the selected widget again does not select it again";

    // With noteUpdates still on, the empty journal below also shows that UpdateSelected stops once
    // nothing is selected.
    Tap({10, 10});
    EXPECT_EQ(events->currentSelected(), nullptr) << "a press on nothing clears the selection";
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(RoutingTest, MouseHoversWithoutPressingAndKeepsHoveringAfterRelease) {
    // Under this id a Move counts without a Down before it. The same Move from a finger is
    // dropped, see BadInputIsLoggedAndSkipped.
    const int mouse = EventSystem::kMousePointerId;
    Probe(Panel("A", {300, 300}), "A");
    Probe(Panel("B", {500, 300}), "B");

    Push(Kind::Move, Px({300, 300}), mouse);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter"));
    Push(Kind::Move, Px({310, 300}), mouse);
    Frame();
    EXPECT_THAT(Take(), IsEmpty()) << "moving inside the same widget neither exits nor drags";

    // Three events in one frame are handled one after another, not merged. No Exit follows the
    // Click, because a mouse stays over the widget after release whereas a finger is gone.
    Push(Kind::Move, Px({500, 300}), mouse);
    Push(Kind::Down, Px({500, 300}), mouse);
    Push(Kind::Up, Px({500, 300}), mouse);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Exit", "B:Enter", "B:Down", "B:Select", "B:Up", "B:Click"));
    EXPECT_EQ(events->hoveredObject(mouse)->name, "B");
    EXPECT_TRUE(events->IsPointerOverWidget(mouse));

    Push(Kind::Move, Px({900, 600}), mouse);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("B:Exit"));
    EXPECT_FALSE(events->IsPointerOverWidget(mouse));
}

TEST_F(RoutingTest, ReleaseAwayFromThePressedWidgetIsNoClick) {
    Probe(Panel("A", {300, 300}), "A");
    Probe(Panel("B", {500, 300}), "B");
    // Up goes to the widget that was pressed, though the finger is over B by then. B hears nothing
    // at all, since a finger's release starts no hover.
    Push(Kind::Down, Px({300, 300}));
    Push(Kind::Up, Px({500, 300}));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Select", "A:Up", "A:Exit"));

    // A is still selected from the first press, so no Select is expected. At each Move the hover
    // entries come before the Drag.
    Push(Kind::Down, Px({300, 300}));
    Push(Kind::Move, Px({500, 300}));
    Push(Kind::Move, Px({300, 300}));
    Push(Kind::Up, Px({300, 300}));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Drag", "B:Exit", "A:Enter",
                                    "A:Drag", "A:Up", "A:Click", "A:Exit"))
        << "sliding off and back before the release still clicks";
}

TEST_F(RoutingTest, ReleaseOverADescendantOfThePressedWidgetClicksIt) {
    GameObject* a = Panel("A", kMiddle, 200);
    Probe(a, "A");
    Probe(Panel("Badge", {kMiddle.x + 50, kMiddle.y}, 40, a), "Badge");
    // A spans x 540 to 740 and Badge 670 to 710. The press at 590 lands on A alone and the release
    // at 690 on Badge. Badge has a probe of its own, but the click belongs to A because the
    // released widget lies below the pressed one.
    Push(Kind::Down, Px({kMiddle.x - 50, kMiddle.y}));
    Push(Kind::Up, Px({kMiddle.x + 50, kMiddle.y}));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Select", "A:Up", "A:Click", "A:Exit"));
}

TEST_F(RoutingTest, DragGoesToThePressedWidgetInCanvasUnitsUntilRelease) {
    Screen::SetSize(1920, 1080);  // 1.5 pixels per canvas unit
    PointerProbe* a = Probe(Panel("A", kMiddle, 200), "A");
    // Plain window pixels, not run through Px: 960 / 1.5 = 640 and (1080 - 540) / 1.5 = 360, the
    // middle of the canvas.
    Push(Kind::Down, {960, 540});
    Frame();
    Push(Kind::Move, {960 + 30, 540 - 15});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Select", "A:Drag"));
    // The move ended at pixel 990, 525: 990 / 1.5 = 660 and (1080 - 525) / 1.5 = 370. The delta is
    // 30 / 1.5 = 20 across and 15 / 1.5 = 10 up, while pressPosition stays where the finger went
    // down.
    EXPECT_NEAR(a->last.position.x, 660, 1e-3f);
    EXPECT_NEAR(a->last.position.y, 370, 1e-3f);
    EXPECT_NEAR(a->last.pressPosition.x, 640, 1e-3f);
    EXPECT_NEAR(a->last.pressPosition.y, 360, 1e-3f);
    EXPECT_NEAR(a->last.delta.x, 20, 1e-3f);
    EXPECT_NEAR(a->last.delta.y, 10, 1e-3f) << "window y grows down, canvas y up";
    EXPECT_EQ(a->last.pointerPress, &a->gameObject());
    EXPECT_EQ(events->pressedObject(0), &a->gameObject());

    Push(Kind::Move, {1900, 20});
    Push(Kind::Move, {1900, 20});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Exit", "A:Drag"))
        << "dragging off the widget still drags; no move, no drag";

    // Released off the widget, so A gets Up but no Click, and no second Exit since it was already
    // left while dragging.
    Push(Kind::Up, {1900, 20});
    Push(Kind::Move, {1000, 500});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Up")) << "a finger's moves after release are ignored";
    EXPECT_EQ(events->pressedObject(0), nullptr);
}

TEST_F(RoutingTest, TwoFingersPressAndClickIndependently) {
    Probe(Panel("A", {300, 300}), "A");
    Probe(Panel("B", {500, 300}), "B");
    // Presses are kept per pointer id, but there is one selection for them all. Finger 1 takes the
    // selection over while finger 0 still holds A, and A is clicked all the same.
    Push(Kind::Down, Px({300, 300}), 0);
    Push(Kind::Down, Px({500, 300}), 1);
    Push(Kind::Up, Px({300, 300}), 0);
    Push(Kind::Up, Px({500, 300}), 1);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Select", "B:Enter", "B:Down", "B:Select", "A:Up",
                                    "A:Click", "A:Exit", "B:Up", "B:Click", "B:Exit"));
}

// ---------------------------------------------------------------------------------------------
// Bubbling

TEST_F(RoutingTest, PressOnAButtonLabelReachesTheButton) {
    Button* button = MakeButton("Play", kMiddle, 200);
    Probe(&button->gameObject(), "Play");
    // Stretched over the whole button, and its Text can be hit, so a tap lands here first. It has
    // no behaviour to handle the event, which therefore climbs to the button.
    GameObject* label =
        Widget("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &button->gameObject());
    label->AddComponent<Text>()->text = "PLAY";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // An assertion that ends the test, because the rest would say nothing about bubbling if the
    // button itself were hit.
    ASSERT_EQ(events->RaycastAt(Px(kMiddle)), label) << "the label is on top";
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Take(),
                ElementsAre("Play:Enter", "Play:Down", "Play:Select", "Play:Up", "Play:Click", "Play:Exit"));
}

TEST_F(RoutingTest, BubblingSkipsDisabledBehavioursAndStopsAtTheNearestLiveOne) {
    GameObject* outer = Panel("Outer", kMiddle, 300);
    Probe(outer, "Outer");
    GameObject* middle = Panel("Middle", kMiddle, 200, outer);
    // The disabled probe leaves Middle with nothing live to receive events, so the search from
    // Inner goes on up to Outer.
    Probe(middle, "Middle")->SetEnabled(false);
    GameObject* inner = Panel("Inner", kMiddle, 100, middle);
    EXPECT_EQ(EventSystem::Receiver(inner), outer);

    middle->GetComponent<PointerProbe>()->SetEnabled(true);
    EXPECT_EQ(EventSystem::Receiver(inner), middle);
    // Outer's probe is live too, but hears nothing: the event stops at the first receiver and is
    // not passed on.
    Tap(kMiddle);
    EXPECT_THAT(Take(), ElementsAre("Middle:Enter", "Middle:Down", "Middle:Select", "Middle:Up",
                                    "Middle:Click", "Middle:Exit"));
}

TEST_F(RoutingTest, RaycastAllListsEveryHitTopmostFirst) {
    GameObject* a = Panel("A", kMiddle);
    GameObject* a1 = Panel("A1", kMiddle, 50, a);
    GameObject* b = Panel("B", kMiddle);
    Panel("Elsewhere", {100, 100});
    // The reverse of the drawing order a, a1, b. These are the raw hits, with no bubbling, so
    // panels without any behaviour are listed.
    EXPECT_THAT(events->RaycastAll(Px(kMiddle)), ElementsAre(b, a1, a));
}

// ---------------------------------------------------------------------------------------------
// Time, state changes from callbacks, bad input

TEST_F(RoutingTest, ClicksArriveWhileTheTimeScaleIsZero) {
    Button* button = MakeButton("Resume", kMiddle);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Set before the tap, because the frame that Tap runs is the one under test. If routing waited
    // on scaled time, a pause menu could not be closed by its own button.
    Time::SetTimeScale(0);
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.time.time, 0) << "game time stood still";
}

TEST_F(RoutingTest, MouseHoversWhatIsLeftAfterAClickClosesItsPanel) {
    const int mouse = EventSystem::kMousePointerId;
    Probe(Panel("Below", kMiddle), "Below");
    GameObject* popup = Widget("Popup", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    PointerProbe* close = Probe(Panel("Close", kMiddle, 100, popup), "Close");
    // Runs while the Up is being routed, so what lies under the mouse changes without another
    // Move. Below is entered in the same frame only if the hover is looked up again after the
    // click.
    close->onClick = [popup] { popup->SetActive(false); };

    Push(Kind::Down, Px(kMiddle), mouse);
    Push(Kind::Up, Px(kMiddle), mouse);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("Close:Enter", "Close:Down", "Close:Select", "Close:Up", "Close:Click",
                                    "Below:Enter"))
        << "the closed button cannot be told it was left: it is inactive";
    EXPECT_EQ(events->hoveredObject(mouse)->name, "Below");
}

TEST_F(RoutingTest, InputPushedByACallbackWaitsForTheNextDrain) {
    PointerProbe* a = Probe(Panel("A", kMiddle), "A");
    // Each click queues another tap. If the running drain took these in as well, the frame would
    // never end.
    a->onClick = [this] {
        Push(Kind::Down, Px(kMiddle));
        Push(Kind::Up, Px(kMiddle));
    };
    Tap(kMiddle);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:Click"), 1);
    // The Down and Up pushed by the callback are still waiting.
    EXPECT_EQ(engine.input.pointer.size(), 2u);
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"));
}

TEST_F(RoutingTest, WidgetDestroyedWhilePressedGetsNothingMore) {
    GameObject* a = Panel("A", kMiddle);
    Probe(a, "A");
    Push(Kind::Down, Px(kMiddle));
    Frame();
    Take();
    // The press from the earlier frame still refers to A. After the object is freed, the pressed
    // and selected widgets must read as null, not as dangling pointers.
    Destroy(a);
    Frame();  // freed at the end of this frame
    Push(Kind::Move, Px({kMiddle.x + 5, kMiddle.y}));
    Push(Kind::Up, Px(kMiddle));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(events->pressedObject(0), nullptr);
    EXPECT_EQ(events->currentSelected(), nullptr);
}

TEST_F(RoutingTest, AClickThatLoadsASceneAtOnceFreesTheOtherReceiversSafely) {
    SceneManager::Register("Next", [] {});
    GameObject* a = Panel("A", kMiddle);
    // The load frees A and both its probes in the middle of delivering the Click. Second is next
    // in line for it and must be dropped, not called.
    Probe(a, "First")->onClick = [this] { engine.LoadSceneNow("Next"); };
    Probe(a, "Second");
    Tap(kMiddle);
    // Each event reaches both probes, in the order they were added, before the next event starts.
    // The list ends at First:Click because neither Second nor the later Exit has a receiver left.
    EXPECT_THAT(Take(), ElementsAre("First:Enter", "Second:Enter", "First:Down", "Second:Down",
                                    "First:Select", "Second:Select", "First:Up", "Second:Up", "First:Click"));
    EXPECT_EQ(engine.FindObject("A"), nullptr);
}

TEST_F(RoutingTest, BadInputIsLoggedAndSkipped) {
    LogCapture log;
    Probe(Panel("A", {300, 300}), "A");
    Probe(Panel("B", {500, 300}), "B");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine.input.PushPointer(Kind::Down, 0, nan, 10);
    Push(Kind::Up, Px({300, 300}), 3);
    Push(Kind::Move, Px({300, 300}), 4);
    Frame();
    EXPECT_THAT(Take(), IsEmpty()) << "a finger's Up or Move with no Down is ignored";
    // Three bad events, one warning in total.
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 1);

    Push(Kind::Down, Px({300, 300}));
    Push(Kind::Down, Px({500, 300}));
    Push(Kind::Up, Px({500, 300}));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A:Enter", "A:Down", "A:Select", "A:Up", "A:Exit", "B:Enter", "B:Down",
                                    "B:Select", "B:Up", "B:Click", "B:Exit"))
        << "a second Down releases the first press without a click";
    // The count runs over the whole test: one from the first batch and one for the repeated Down.
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 2);
}

TEST_F(RoutingTest, GraphicWithoutARectTransformIsNeverHitAndLoggedOnce) {
    LogCapture log;
    Probe(Panel("Under", kMiddle), "Under");
    // Made with Create instead of Widget, so it gets no RectTransform. As the later sibling it
    // would take both taps from Under if it could be hit.
    GameObject* bare = GameObject::Create("Bare", &canvasObject->transform());
    bare->AddComponent<Image>();
    Probe(bare, "Bare");
    Tap(kMiddle);
    Tap(kMiddle);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Under:Click"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Bare:Click"), 0);
    // Two taps pass over Bare, but only one warning is written, so a faulty widget does not fill
    // the log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 1);
}

}  // namespace
}  // namespace engine::ui_test
