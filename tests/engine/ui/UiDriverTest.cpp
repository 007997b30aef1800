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

class UiDriverTest : public UiTest {
public:
    // A button with a label, counting its clicks.
    Button* Counted(const std::string& name, Vector2 centre, GameObject* parent = nullptr) {
        Button* b = MakeButton(name, centre, 100, parent);
        GameObject* label =
            Widget(name + "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &b->gameObject());
        label->AddComponent<Text>()->text = name + " label";
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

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
    EXPECT_TRUE(engine.input.pointer.empty());
}

struct RefusedCase {
    const char* name;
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
    EXPECT_EQ(events->currentSelected(), nullptr) << "nothing was pressed";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UiDriverRefusedTest,
    ::testing::Values(
        RefusedCase{"Missing", [](UiDriverTest& ui) { ui.Counted("Other", kMiddle); }, "not found"},
        RefusedCase{
            "UnderAnInactiveParent",
            [](UiDriverTest& ui) {
                GameObject* screen = ui.Widget("Screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
                ui.Counted("Target", kMiddle, screen);
                screen->SetActive(false);
            },
            "hidden"},
        RefusedCase{"CoveredByAnotherWidget",
                    [](UiDriverTest& ui) {
                        ui.Counted("Target", kMiddle);
                        ui.Panel("Curtain", kMiddle, 300);
                    },
                    "covered by \"Curtain\""},
        RefusedCase{
            "ScaledToZero",
            [](UiDriverTest& ui) { ui.Counted("Target", kMiddle)->transform().localScale = Vector3::zero(); },
            "no rect"},
        RefusedCase{"OffTheWindow",
                    [](UiDriverTest& ui) {
                        ui.Counted("Target", {1400, 360});
                    },
                    "off the window"},
        RefusedCase{"WithoutAnythingHittable", [](UiDriverTest& ui) { ui.Widget("Target", {}); },
                    "takes no hits"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST_F(UiDriverTest, ClickPicksTheActiveOneOfObjectsSharingAName) {
    GameObject* oldScreen = Widget("Old", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Button* hidden = MakeButton("Back", {200, 200}, 100, oldScreen);
    hidden->onClick.AddListener([this] { clicks.push_back("hidden Back"); });
    oldScreen->SetActive(false);
    Button* shown = MakeButton("Back", {900, 500});
    shown->onClick.AddListener([this] { clicks.push_back("shown Back"); });
    EXPECT_TRUE(UiDriver::IsActive("Back"));
    EXPECT_TRUE(UiDriver::Click("Back"));
    EXPECT_THAT(clicks, ElementsAre("shown Back"));
}

TEST_F(UiDriverTest, ClickHitsTheCentreAtOtherWindowSizes) {
    Counted("Corner", {1230, 670});
    auto* rt = engine.FindObject("Corner")->GetComponent<RectTransform>();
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
    Time::SetTimeScale(0);
    EXPECT_TRUE(UiDriver::Click("Resume"));
    EXPECT_THAT(clicks, ElementsAre("Resume"));
}

TEST_F(UiDriverTest, PositionCallsReportWhetherAWidgetWasThere) {
    Counted("Brake", {100, 100});
    const Vector2 on = Px({100, 100});
    const Vector2 off = Px({700, 500});
    EXPECT_FALSE(UiDriver::ClickAt(off.x, off.y));
    EXPECT_TRUE(UiDriver::ClickAt(on.x, on.y));
    EXPECT_THAT(clicks, ElementsAre("Brake"));

    EXPECT_TRUE(UiDriver::PressAt(on.x, on.y, 2));
    EXPECT_EQ(events->pressedObject(2)->name, "Brake");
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
    EXPECT_EQ(UiDriver::TextOf("Nobody"), "");
    EXPECT_THAT(LastReason(), HasSubstr("not found"));

    EXPECT_TRUE(UiDriver::IsActive("Coins"));
    coins->SetActive(false);
    EXPECT_FALSE(UiDriver::IsActive("Coins"));
    EXPECT_EQ(UiDriver::TextOf("Coins"), "1200") << "hidden text can still be read";
    EXPECT_FALSE(UiDriver::IsActive("Nobody"));
}

TEST(UiDriverWithoutEventSystemTest, RefusesAndSaysWhy) {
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
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0].message, HasSubstr("no EventSystem"));
    EXPECT_THAT(log.lines[1].message, HasSubstr("no EventSystem"));
}

}  // namespace
}  // namespace engine::ui_test
