// Screens: the panel base's instance and visibility, every RegisterBtn form, the message window's
// animation, the pointer relay, and the wiring checks of the race's screens.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/race/RaceScreens.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/UIGameStart.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/GameInfoView.h"
#include "game/ui/GameView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/OverView.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/SteeringWheel.h"
#include "tests/game/GameFixture.h"

using engine::UiDriver;

namespace {

// Drives panels, the message window and the pointer relay through simulated clicks and stepped
// frames, then checks what the race's real screens do when a widget is left out. TestPanel is the
// probe: Awake binds handlers to its buttons, and each handler appends to calls so that order and
// arguments can be compared. Buttons must therefore be assigned before Awake runs, which is why
// objects are created inside a BuildScope: components wake when the scope closes, not when they
// are added. PanelTest supplies the canvas and widget builders, and the message window's tests
// build on it.
class TestPanel : public PanelBase<TestPanel> {
public:
    engine::Button* btnA = nullptr;
    engine::Button* btnB = nullptr;
    engine::Button* btnGame1 = nullptr;
    engine::Button* btnGame2 = nullptr;
    std::vector<std::string> calls;
    bool hidden = false;

    void Awake() override {
        PanelBase<TestPanel>::Awake();
        RegisterBtn(btnA, RegisterNull([this] { calls.push_back("first"); }));
        RegisterBtn(btnA, RegisterNull([this] { calls.push_back("second"); }));
        RegisterBtn(btnB, RegisterName([this](std::string name) { calls.push_back("name:" + name); }));
        RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
        RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    }
    void OnBtnGameClick(int id) { calls.push_back("game:" + std::to_string(id)); }
    void Hide() override {
        hidden = true;
        PanelBase<TestPanel>::Hide();
    }
};

class PanelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::BuildScope scope;
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
    }

    // Builds a widget that can take a click: the image gives the pointer something to hit. Callers
    // place neighbours 200 units apart, and at 160 wide that leaves a gap of 40, so a click on one
    // button cannot land on the next.
    engine::GameObject* Widget(const char* name, engine::Transform& parent, engine::Vector2 at) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {160, 60};
        go->AddComponent<engine::Image>();
        return go;
    }

    engine::Button* MakeButton(const char* name, engine::Transform& parent, engine::Vector2 at) {
        return Widget(name, parent, at)->AddComponent<engine::Button>();
    }

    // Returns a panel that has already woken, since the scope closes on return. Every button field
    // has to be set before then or Awake would register handlers on null.
    TestPanel* BuildPanel() {
        engine::BuildScope scope;
        engine::GameObject* root = Widget("PanelRoot", canvas->transform(), {0, 0});
        root->GetComponent<engine::RectTransform>()->Stretch();
        // The root is stretched over the whole canvas, so its image is taken out of hit testing
        // and cannot receive clicks meant for the buttons.
        root->GetComponent<engine::Image>()->raycastTarget = false;
        // The panel component sits on an object outside the root. Hiding the root therefore leaves
        // the panel itself active, and it can be shown again.
        engine::GameObject* host = engine::GameObject::Create("Panel");
        auto* panel = host->AddComponent<TestPanel>();
        panel->UIRoot = root;
        panel->btnA = MakeButton("btnA", root->transform(), {-400, 0});
        panel->btnB = MakeButton("btnB", root->transform(), {-200, 0});
        panel->btnGame1 = MakeButton("btnGame1", root->transform(), {0, 0});
        panel->btnGame2 = MakeButton("btnGame2", root->transform(), {200, 0});
        return panel;
    }

    engine::GameObject* canvas = nullptr;
};

TEST_F(PanelTest, RegisterBtnFormsDeliverTheirArgumentsInRegistrationOrder) {
    TestPanel* panel = BuildPanel();
    EXPECT_EQ(TestPanel::Instance, panel);

    ASSERT_TRUE(UiDriver::Click("btnA"));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"first", "second"}));

    panel->calls.clear();
    panel->btnB->gameObject().name = "btnRenamed";  // the name is read at click time
    ASSERT_TRUE(UiDriver::Click("btnRenamed"));
    // Clicked in the reverse of registration order, to show that each id comes from its own
    // button's binding and not from the order of clicks.
    ASSERT_TRUE(UiDriver::Click("btnGame2"));
    ASSERT_TRUE(UiDriver::Click("btnGame1"));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"name:btnRenamed", "game:2", "game:1"}));
}

TEST_F(PanelTest, TheOtherFormsBindButtonsObjectsAndBooleans) {
    engine::Button* btn;
    engine::GameObject* target;
    {
        engine::BuildScope scope;
        btn = MakeButton("btnX", canvas->transform(), {0, 0});
        target = engine::GameObject::Create("target");
    }
    std::vector<std::string> got;
    TestPanel::RegisterBtn(btn,
                           RegisterButton([&](engine::Button* b) { got.push_back(b->gameObject().name); }));
    // The callback has to accept null, because the bound object may be destroyed while the button
    // lives on.
    TestPanel::RegisterBtn(
        btn, RegisterObj([&](engine::GameObject* go) { got.push_back(go ? go->name : "null"); }), target);
    TestPanel::RegisterBtn(btn, RegisterBool([&](bool b) { got.push_back(b ? "true" : "false"); }), true);
    ASSERT_TRUE(UiDriver::Click("btnX"));
    // One button carries three handlers of different forms; one click runs them in the order they
    // were registered, each with its own argument.
    EXPECT_EQ(got, (std::vector<std::string>{"btnX", "target", "true"}));

    engine::Destroy(target);
    Frames(1);
    got.clear();
    ASSERT_TRUE(UiDriver::Click("btnX"));
    // Index 1 is the object handler, the second of the three registered.
    EXPECT_EQ(got[1], "null");  // a bound object gone with its scene reads as empty
}

TEST_F(PanelTest, VisibilityIsTheRootsActiveFlagAndHideReachesTheOverride) {
    TestPanel* panel = BuildPanel();
    // Called through the base type, so the hidden flag is set only if Hide is dispatched
    // virtually. The override still has to forward to the base, or the root would stay active.
    PanelBase<TestPanel>* base = panel;
    base->Hide();
    EXPECT_TRUE(panel->hidden);
    EXPECT_FALSE(UiDriver::IsActive("btnA"));
    // A click on a button under an inactive root reports failure and must not run any handler.
    EXPECT_FALSE(UiDriver::Click("btnA"));
    EXPECT_TRUE(panel->calls.empty());
    base->Show();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(UiDriver::Click("btnA"));
}

TEST_F(PanelTest, ClicksStillWorkWhileTimeIsFrozen) {
    TestPanel* panel = BuildPanel();
    // Clicks must not depend on scaled time, or a pause screen that stops the clock could not be
    // left again.
    engine::Time::SetTimeScale(0);
    Frames(2);
    ASSERT_TRUE(UiDriver::Click("btnGame1"));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"game:1"}));
}

TEST_F(PanelTest, InstanceIsClearedWithItsScene) {
    TestPanel* panel = BuildPanel();
    engine::Destroy(&panel->gameObject());
    Frames(1);
    EXPECT_EQ(TestPanel::Instance, nullptr);
}

class MessageWindowTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::BuildScope scope;
        engine::GameObject* go = Widget("MessageWindow", canvas->transform(), {0, 0});
        window = go->AddComponent<MessageWindow>();
        window->txt = engine::GameObject::Create("txt", &go->transform())->AddComponent<engine::Text>();
    }
    float Scale() const { return window->transform().localScale.x; }
    bool Visible() const { return window->gameObject().activeSelf(); }
    // Steps whole frames of 0.01 s. Adding 0.5 before the cast rounds to the nearest count: 0.15 s
    // gives 15 frames even if the float product falls just below 15.
    void Seconds(float s) { Frames(static_cast<int>(s * 100.0f + 0.5f), 0.01f); }

    MessageWindow* window = nullptr;
};

TEST_F(MessageWindowTest, InitHidesAtZeroScale) {
    window->Init();
    EXPECT_EQ(MessageWindow::Instance, window);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(MessageWindowTest, GrowsHoldsShrinksAndHides) {
    window->Init();
    window->ShowMessage("Upgrade Success");
    EXPECT_TRUE(Visible());
    EXPECT_EQ(window->txt->text, "Upgrade Success");
    // Half way through the 0.3 s grow, so the scale must lie strictly between its ends.
    Seconds(0.15f);
    EXPECT_GT(Scale(), 0.3f);
    EXPECT_LT(Scale(), 1.0f);
    Seconds(0.2f);  // the grow phase's last step lands exactly on full size
    EXPECT_EQ(Scale(), 1.0f);
    // Now 0.85 s after the message. The grow takes 0.3 s and the hold 0.6 s, so the shrink is not
    // due until 0.9 s.
    Seconds(0.5f);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Visible());
    // At 1.4 s, 0.5 s after the hold ends, the shrink must be complete and the window inactive.
    Seconds(0.55f);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(MessageWindowTest, ANewMessageReplacesTheTextAndGrowsFromTheCurrentSize) {
    window->Init();
    window->ShowMessage("NOT Enough Coins");
    Seconds(0.1f);
    float partly = Scale();
    window->ShowMessage("Locked");
    EXPECT_EQ(window->txt->text, "Locked");
    // Not reset: the new grow starts from the current size (its first step runs at once).
    EXPECT_GE(Scale(), partly);
    EXPECT_LT(Scale(), 1.0f);
    // The hold is the full 0.6 s from the second grow's end (0.3 s after the second call).
    Seconds(0.3f + 0.55f);
    // At 0.85 s after the second call the window must still be full size. Had the first message's
    // timing stayed in force, the shrink would have begun 0.8 s after the second call, because the
    // first came 0.1 s earlier.
    EXPECT_EQ(Scale(), 1.0f);
    Seconds(0.2f);
    EXPECT_LT(Scale(), 1.0f);
}

TEST_F(MessageWindowTest, AMessageDuringTheShrinkGrowsBack) {
    window->Init();
    window->ShowMessage("one");
    // Grow, hold and 0.1 s of the shrink. The two asserts below confirm that the window really is
    // part way down before the second message arrives.
    Seconds(0.3f + 0.6f + 0.1f);
    float shrinking = Scale();
    ASSERT_LT(shrinking, 1.0f);
    ASSERT_GT(shrinking, 0.0f);
    window->ShowMessage("two");
    Seconds(0.05f);
    EXPECT_GT(Scale(), shrinking);
    EXPECT_TRUE(Visible());
}

TEST_F(MessageWindowTest, FreezesWhileTimeIsStopped) {
    window->Init();
    window->ShowMessage("frozen");
    Seconds(0.1f);
    float at = Scale();
    engine::Time::SetTimeScale(0);
    // Steps 200 frames, longer than the grow and hold together, so an animation running on
    // unscaled time would be caught. The scale must match exactly, as no progress at all is
    // allowed.
    Seconds(2);
    EXPECT_EQ(Scale(), at);
    EXPECT_TRUE(Visible());
}

TEST_F(PanelTest, TriggerListenerRelaysPointerEventsAndSkipsEmptyCallbacks) {
    engine::GameObject* pad;
    {
        engine::BuildScope scope;
        pad = Widget("pad", canvas->transform(), {0, 0});
    }
    EventTriggerListener* relay = EventTriggerListener::Get(pad);
    // The first Get adds the listener, and a second one must return the same component. A
    // duplicate would leave callbacks set on one relay while another was handed out.
    EXPECT_EQ(EventTriggerListener::Get(pad), relay);
    std::vector<std::string> got;
    relay->onDown = [&](engine::GameObject* go) { got.push_back("down:" + go->name); };
    relay->onClick = [&](engine::GameObject* go) { got.push_back("click:" + go->name); };
    ASSERT_TRUE(UiDriver::Click("pad"));  // no onUp set: the release is skipped
    EXPECT_EQ(got, (std::vector<std::string>{"down:pad", "click:pad"}));
    relay->onUp = [&](engine::GameObject*) { got.push_back("up"); };
    got.clear();
    ASSERT_TRUE(UiDriver::Click("pad"));
    // With all three callbacks set, the release is relayed before the click.
    EXPECT_EQ(got, (std::vector<std::string>{"down:pad", "up", "click:pad"}));
}

// ---- Wiring ------------------------------------------------------------------------------------

// The race's real screens, with widgets taken away after they are built and before they wake.
class ScreenWiringTest : public GameFixture {
protected:
    // The object and component are expected to exist: the result of FindObject is used without a
    // check, so the names must match those the race screens are built with.
    template <class T>
    static T* On(const char* object) {
        return engine::Engine::Get().FindObject(object)->GetComponent<T>();
    }
    static void BuildWithout(const std::function<void()>& unwire) {
        engine::BuildScope scope;
        content::BuildRaceScreens();
        // Has to run while the scope is still open. Once it closes the screens wake, and a widget
        // removed after that would no longer be missing when the wiring is checked.
        unwire();
    }
};

TEST_F(ScreenWiringTest, AScreenWithoutARequiredWidgetStopsAndNamesTheWidgetAndTheFix) {
    const struct {
        const char* message;
        std::function<void()> unwire;
    } cases[] = {
        {"PauseView.dropCamera is not wired: set it where the pause screen is built",
         [] { On<PauseView>("PauseCanvas")->dropCamera = nullptr; }},
        {"OverView.btnClose is not wired: set it where the results screen is built",
         [] { On<OverView>("OverCanvas")->btnClose = nullptr; }},
        {"GameView.imgFull is not wired: set it where the race controls are built",
         [] { On<GameView>("HUD")->imgFull = nullptr; }},
        {"GameInfoView.txtTime is not wired: set it where the race figures are built",
         [] { On<GameInfoView>("HUD")->txtTime = nullptr; }},
        {"UIGameStart.g2 is not wired: set it where the countdown is built",
         [] { On<UIGameStart>("Countdown")->g2 = nullptr; }},
        {"SteeringWheel.UI_Element is not wired: set it to the wheel picture",
         [] { On<SteeringWheel>("SteeringWheel")->UI_Element = nullptr; }},
    };
    // Each death test runs its statement in a child process, so the screens built for one case
    // never reach the next or this process. The message is matched as a regular expression against
    // the error output, so its dots match any character.
    for (const auto& c : cases) EXPECT_DEATH(BuildWithout(c.unwire), c.message);
}

TEST_F(ScreenWiringTest, ThePauseScreensOptionalWidgetsMayBeLeftOut) {
    StartGame();  // the managers the pause screen reads
    BuildWithout([] {
        PauseView* pause = On<PauseView>("PauseCanvas");
        // These four are cleared before the screen wakes, so both its start-up and the calls below
        // must cope with null.
        pause->btnRank = pause->btnLevel = nullptr;
        pause->imgSound = pause->imgMirrors = nullptr;
    });
    PauseView* pause = PauseView::Instance;
    ASSERT_NE(pause, nullptr);
    pause->ShowPanel();
    EXPECT_TRUE(pause->IsShown());
    // The sound picture is missing, yet the click must still get as far as updating the sound
    // label.
    pause->OnBtnSoundClick();
    EXPECT_EQ(pause->txtSound->text, "Off");
}

}  // namespace
