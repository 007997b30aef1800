/*
 * Checks the driver that lets code click, press and read widgets by name, by path or by window
 * position. A click by name finds the widget, makes sure that a tap at its centre would reach it
 * and routes the press and release at once, without a frame. A refusal returns false, logs a
 * reason and leaves the input queue untouched. Button listeners append to clicks and a capture
 * holds the log, so the tests compare both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/UiDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr Vector2 kMiddle{640, 360};

// The members are public because the lambdas in the case table, which are not part of the class,
// call Counted.
class UiDriverTest : public UiTest {
public:
    // A button with a label, counting its clicks.
    Button* Counted(const std::string& name, Vector2 centre, GameObject* parent = nullptr) {
        Button* b = MakeButton(name, centre, 100, parent);
        // The label covers the whole button and takes the hit, so clicks on these buttons also
        // depend on events climbing from label to button.
        GameObject* label =
            Widget(name + "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &b->gameObject());
        label->AddComponent<Text>()->text = name + " label";
        // The name is captured by value, since the listener runs long after the caller's string
        // may be gone.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    // Gives an empty string when nothing was logged, so a test fails on its comparison instead of
    // reading the back of an empty vector.
    std::string LastReason() const { return log.lines.empty() ? std::string() : log.lines.back().message; }

    std::vector<std::string> clicks;
    LogCapture log;
};

TEST_F(UiDriverTest, ClickByNameRoutesAtOnce) {
    Counted("Play", {200, 600});
    Counted("Quit", {1000, 100});
    EXPECT_TRUE(UiDriver::Click("Quit"));
    EXPECT_THAT(clicks, ElementsAre("Quit")) << "no frame was needed";
    EXPECT_TRUE(UiDriver::Click("PlayLabel")) << "a label inside the button is clicked through to it";
    EXPECT_THAT(clicks, ElementsAre("Quit", "Play"));
    // The driver drained what it pushed. Events left here would be routed a second time by the
    // next frame.
    EXPECT_TRUE(engine.input.pointer.empty());
}

struct RefusedCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // through the fixture they are given.
    void (*build)(UiDriverTest&);
    const char* reason;  // part of the logged reason
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class UiDriverRefusedTest : public UiDriverTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(UiDriverRefusedTest, ClickRefusesWhatAPlayerCouldNotClick) {
    GetParam().build(*this);
    EXPECT_FALSE(UiDriver::Click("Target"));
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_THAT(LastReason(), HasSubstr(GetParam().reason));
    EXPECT_TRUE(engine.input.pointer.empty()) << "nothing was pushed";
    // A press selects the widget it lands on, so an empty selection shows that not even a Down was
    // routed.
    EXPECT_EQ(events->currentSelected(), nullptr) << "nothing was pressed";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UiDriverRefusedTest,
    ::testing::Values(
        RefusedCase{"Missing", [](UiDriverTest& ui) { ui.Counted("Other", kMiddle); }, "not found"},
        RefusedCase{
            "UnderAnInactiveParent",
            [](UiDriverTest& ui) {
                // Target itself stays active; the refusal has to come from looking at its parents.
                GameObject* screen = ui.Widget("Screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
                ui.Counted("Target", kMiddle, screen);
                screen->SetActive(false);
            },
            "hidden"},
        RefusedCase{"CoveredByAnotherWidget",
                    [](UiDriverTest& ui) {
                        ui.Counted("Target", kMiddle);
                        // A later sibling, 300 wide over a button of 100, so it covers the centre
                        // where the click would land.
                        ui.Panel("Curtain", kMiddle, 300);
                    },
                    "covered by \"Curtain\""},
        RefusedCase{
            "ScaledToZero",
            [](UiDriverTest& ui) { ui.Counted("Target", kMiddle)->transform().localScale = Vector3::zero(); },
            "no rect"},
        RefusedCase{"OffTheWindow",
                    [](UiDriverTest& ui) {
                        // The canvas is 1280 units wide, twice kMiddle.x, so this centre lies 120
                        // units beyond its right edge.
                        ui.Counted("Target", {1400, 360});
                    },
                    "off the window"},
        RefusedCase{"WithoutAnythingHittable", [](UiDriverTest& ui) { ui.Widget("Target", {}); },
                    "takes no hits"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST_F(UiDriverTest, ClickPicksTheActiveOneOfObjectsSharingAName) {
    GameObject* oldScreen = Widget("Old", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Made before the shown one, so a search that took the first match would settle on this button
    // and refuse.
    Button* hidden = MakeButton("Back", {200, 200}, 100, oldScreen);
    hidden->onClick.AddListener([this] { clicks.push_back("hidden Back"); });
    oldScreen->SetActive(false);
    Button* shown = MakeButton("Back", {900, 500});
    shown->onClick.AddListener([this] { clicks.push_back("shown Back"); });
    EXPECT_TRUE(UiDriver::IsActive("Back"));
    EXPECT_TRUE(UiDriver::Click("Back"));
    EXPECT_THAT(clicks, ElementsAre("shown Back"));
}

// Screens share field names; a path from a screen's root picks one screen's widget.
class UiDriverPathTest : public UiDriverTest {
public:
    // Fills the canvas, so positions given to its children are the same canvas positions as at the
    // top level.
    GameObject* Screen(const std::string& name) {
        return Widget(name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    }
    // Not run by the fixture: a test has to call it first, and until then cars and map are null.
    void Build() {
        cars = Screen("CarsView");
        map = Screen("MapView");
        Counted("btnBack", {100, 100}, cars);
        // Listeners run in the order they were added. Counted's own pushes "btnBack" and this one
        // then renames that entry, so the two buttons of one name can be told apart in clicks.
        Counted("btnBack", {300, 100}, map)->onClick.AddListener([this] { clicks.back() = "map btnBack"; });
        // Puts btnNext two levels below CarsView, so that paths with and without the level between
        // can both be tried.
        GameObject* panel = Widget("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, cars);
        Counted("btnNext", {500, 100}, panel);
    }
    GameObject* cars = nullptr;
    GameObject* map = nullptr;
};

TEST_F(UiDriverPathTest, APathFindsTheWidgetBelowItsScreen) {
    Build();
    EXPECT_TRUE(UiDriver::Click("MapView/btnBack"));
    EXPECT_TRUE(UiDriver::Click("CarsView/btnBack"));
    EXPECT_TRUE(UiDriver::Click("CarsView/btnNext")) << "any depth below the screen";
    EXPECT_TRUE(UiDriver::Click("CarsView/Panel/btnNext"));
    EXPECT_THAT(clicks, ElementsAre("map btnBack", "btnBack", "btnNext", "btnNext"));
    EXPECT_EQ(UiDriver::Find("MapView/btnBack")->transform().parent(), &map->transform());
    EXPECT_EQ(UiDriver::TextOf("MapView/btnBack"), "btnBack label");
}

TEST_F(UiDriverPathTest, APathPrefersTheActiveDescendantAndSaysWhyItCannotClick) {
    Build();
    // Inactive and made first, so the path has to prefer the active btnBuy over the first match.
    Button* stale = Counted("btnBuy", {700, 100}, map);
    stale->gameObject().SetActive(false);
    Counted("btnBuy", {900, 100}, map)->onClick.AddListener([this] { clicks.back() = "shown btnBuy"; });
    EXPECT_TRUE(UiDriver::Click("MapView/btnBuy"));
    EXPECT_THAT(clicks, ElementsAre("shown btnBuy"));

    struct Case {
        const char* path;
        const char* why;
    };
    // From here on widgets below MapView are found but hidden, which must give another reason than
    // a path that leads nowhere.
    map->SetActive(false);
    const Case cases[] = {
        {"MapView/btnBack", "is hidden"},
        {"MapView/btnNope", "not found"},
        {"Nobody/btnBack", "not found"},
        {"CarsView/btnBack/Nope", "not found"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(UiDriver::Clickable(c.path, &why)) << c.path;
        // The reason handed back is compared whole, while the log line below only has to contain
        // it.
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_FALSE(UiDriver::Click(c.path)) << c.path;
        EXPECT_THAT(LastReason(), HasSubstr(c.why)) << c.path;
    }
    // Filled beforehand to show that success clears the text, so a caller may reuse one string.
    std::string why = "stale";
    EXPECT_TRUE(UiDriver::Clickable("CarsView/btnBack", &why));
    EXPECT_EQ(why, "");
}

TEST_F(UiDriverPathTest, ButtonsOnScreenNamesEachHittableButtonSoThatTheNameClicksIt) {
    Build();
    Counted("btnPlay", {700, 300});
    Counted("btnHidden", {700, 500})->gameObject().SetActive(false);
    Counted("btnCovered", {900, 300});
    // 140 wide over a button of 100 and made later, so btnCovered is hidden from taps and must not
    // be listed.
    Panel("Cover", {900, 300}, 140);
    Counted("btnFlat", {1100, 300})->gameObject().transform().localScale = Vector3::zero();
    Panel("Logo", {100, 600});  // an image, not a button
    // Two of one name inside one screen: the screen root alone finds only the first.
    GameObject* left = Widget("Left", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, cars);
    GameObject* right = Widget("Right", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, cars);
    // "CarsView/btnArrow" finds this one first, so the arrow under Right needs the longer path to
    // be reached.
    Counted("btnArrow", {100, 400}, left);
    Counted("btnArrow", {300, 400}, right);
    const size_t logged = log.lines.size();

    const std::vector<std::string> names = UiDriver::ButtonsOnScreen();
    // Each name is as long as it must be to lead to its own button: btnNext and btnPlay stand
    // alone, while btnBack needs its screen. The order is by character code, which puts capitals
    // before small letters.
    EXPECT_THAT(names, ElementsAre("CarsView/Right/btnArrow", "CarsView/btnArrow", "CarsView/btnBack",
                                   "MapView/btnBack", "btnNext", "btnPlay"));
    EXPECT_EQ(log.lines.size(), logged) << "listing logs nothing";
    std::vector<GameObject*> found;
    for (const std::string& name : names) {
        // Each listed name goes back through Find and Click, so two names for one button, or a
        // name that reaches the wrong one, would show up here.
        GameObject* go = UiDriver::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(std::count(found.begin(), found.end(), go), 0) << name << " names a button listed already";
        found.push_back(go);
        EXPECT_TRUE(UiDriver::Click(name)) << name;
    }
    EXPECT_EQ(clicks.size(), names.size());
}

TEST_F(UiDriverTest, ClickHitsTheCentreAtOtherWindowSizes) {
    Counted("Corner", {1230, 670});
    auto* rt = engine.FindObject("Corner")->GetComponent<RectTransform>();
    // Same place as before in a canvas of 1280 by 720, since 1280 - 50 = 1230 and 720 - 50 = 670,
    // but now it follows the corner when the window changes shape.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->anchoredPosition = {-50, -50};  // pinned to the top-right corner whatever the window
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{800, 1280}}) {
        Screen::SetSize(w, h);
        Vector2 centre;
        ASSERT_TRUE(UiDriver::CentreOf("Corner", centre));
        EXPECT_TRUE(UiDriver::Click("Corner")) << w << "x" << h << " at " << centre.x << "," << centre.y;
    }
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UiDriverTest, ClickWorksWhileTheTimeScaleIsZero) {
    Counted("Resume", kMiddle);
    // Click routes by itself, so it must not wait for game time to advance.
    Time::SetTimeScale(0);
    EXPECT_TRUE(UiDriver::Click("Resume"));
    EXPECT_THAT(clicks, ElementsAre("Resume"));
}

TEST_F(UiDriverTest, PositionCallsReportWhetherAWidgetWasThere) {
    Counted("Brake", {100, 100});
    // The calls by position take window pixels, so canvas points are converted first.
    const Vector2 on = Px({100, 100});
    const Vector2 off = Px({700, 500});
    EXPECT_FALSE(UiDriver::ClickAt(off.x, off.y));
    EXPECT_TRUE(UiDriver::ClickAt(on.x, on.y));
    EXPECT_THAT(clicks, ElementsAre("Brake"));

    // The press stays held between calls under pointer id 2, so the move and release below must
    // use the same id.
    EXPECT_TRUE(UiDriver::PressAt(on.x, on.y, 2));
    EXPECT_EQ(events->pressedObject(2)->name, "Brake");
    // False tells that no widget lies under the point; it does not say that the press was lost.
    EXPECT_FALSE(UiDriver::MoveTo(off.x, off.y, 2));
    EXPECT_FALSE(UiDriver::ReleaseAt(off.x, off.y, 2));
    EXPECT_THAT(clicks, ElementsAre("Brake")) << "released away: no second click";
}

TEST_F(UiDriverTest, TextAndActivityByName) {
    Counted("Garage", kMiddle);
    GameObject* coins = Widget("Coins", {});
    coins->AddComponent<Text>()->text = "1200";
    EXPECT_EQ(UiDriver::TextOf("Coins"), "1200");
    EXPECT_EQ(UiDriver::TextOf("Garage"), "Garage label") << "a button reads as its label";
    // A missing widget and an empty text both read as "", so only the logged reason tells them
    // apart.
    EXPECT_EQ(UiDriver::TextOf("Nobody"), "");
    EXPECT_THAT(LastReason(), HasSubstr("not found"));

    EXPECT_TRUE(UiDriver::IsActive("Coins"));
    coins->SetActive(false);
    EXPECT_FALSE(UiDriver::IsActive("Coins"));
    EXPECT_EQ(UiDriver::TextOf("Coins"), "1200") << "hidden text can still be read";
    EXPECT_FALSE(UiDriver::IsActive("Nobody"));
}

// A plain TEST, because the UiTest fixture brings an EventSystem along.
TEST(UiDriverWithoutEventSystemTest, RefusesAndSaysWhy) {
    // Declared before the engine, so it is listening when the engine is built and is destroyed
    // after it.
    LogCapture log;
    Engine engine;
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Play", &root->transform());
    go->AddComponent<RectTransform>();
    go->AddComponent<Image>();
    EXPECT_FALSE(UiDriver::Click("Play"));
    EXPECT_FALSE(UiDriver::ClickAt(640, 360));
    EXPECT_TRUE(engine.input.pointer.empty());
    // One line for each refused call. The assertion also guards the indexing below.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0].message, HasSubstr("no EventSystem"));
    EXPECT_THAT(log.lines[1].message, HasSubstr("no EventSystem"));
}

}  // namespace
}  // namespace engine::ui_test
