// The race HUD: hold-button dispatch by name, the boost gauge, the speed digits and needle, the
// score pop-up, the high-speed badge, and the horn, camera and pause buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameR.h"
#include "tests/game/race/RaceFixture.h"

using engine::UiDriver;

namespace {

// Counts how often its object becomes active.
class EnableProbe : public engine::Behaviour {
public:
    // Adding the probe to an object that is already active may itself count as an enable. A test
    // therefore either notes the count first and compares against it, or adds the probe while the
    // object is hidden.
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Adds to RaceFixture a snapshot of what the hold buttons can change. Some tests call the HUD's
// methods directly, others press the real buttons by name, so both the dispatch and the wiring of
// the widgets are covered.
class HudTest : public RaceFixture {
protected:
    // What a hold button can change.
    struct Held {
        bool left = false, right = false;
        int brake = 0;
        float motor = 0;
        bool rearLight = false, boost = false;
        // Compares the fields together, so a button that also changes something it should not
        // fails just like one that does nothing.
        bool operator==(const Held&) const = default;
    };
    // The values are matched to Held's fields by position, so the two orders must stay the same.
    // Call it only after EnterRace, since it dereferences the input system, the player's car and
    // the race manager.
    static Held Now() {
        const InputSystem& in = *InputSystem::Instance;
        return {in.left,
                in.right,
                in.handBrake,
                in.motorInput,
                PlayerCar()->rearLight->activeSelf(),
                GameMgr::Instance->useFull};
    }
};

TEST_F(HudTest, HoldButtonsActByTheirObjectsName) {
    Held left, right, brake, throttle, boost, nothing;
    left.left = true;
    right.right = true;
    // Braking has two effects, the hand brake and the rear light, and both must go when the button
    // is released.
    brake.brake = 1;
    brake.rearLight = true;
    throttle.motor = 1;
    boost.boost = true;
    const struct {
        const char* name;
        Held pressed;
    } cases[] = {{"btnSteerLeft", left},
                 {"btnSteerRight", right},
                 {"btnBrakeW", brake},
                 {"btnBrakeG", brake},
                 {"btnBrakeA1", brake},
                 {"btnBrakeA2", brake},
                 {"btnThrottleG", throttle},
                 {"btnThrottleW", throttle},
                 {"btnThrottleA", throttle},
                 {"btnFull", boost},
                 {"btnBrakeA", nothing},
                 {"btnHorn", nothing},
                 {"", nothing}};
    EnterRace();
    GameView& hud = *GameView::Instance;
    for (const auto& c : cases) {
        // A bare object with nothing but a name is enough, because BtnAlways decides by the name.
        // The whole name counts: btnBrakeA1 brakes, but btnBrakeA does nothing.
        engine::GameObject* widget = engine::GameObject::Create(c.name);
        hud.BtnAlways(widget, true);
        EXPECT_EQ(Now(), c.pressed) << '"' << c.name << '"';
        // The release must undo the press completely, which also gives the next row a clean start.
        hud.BtnAlways(widget, false);
        EXPECT_EQ(Now(), nothing) << '"' << c.name << '"';
    }
    hud.BtnAlways(nullptr, true);
    EXPECT_EQ(Now(), nothing);
}

TEST_F(HudTest, AFingerOnTheArrowLayoutsBrakeBrakesUntilReleased) {
    // Chosen before the race is entered, so that the HUD comes up with the layout that holds
    // btnBrakeA2.
    SetManager::Instance->ControlType(1);
    EnterRace();
    ASSERT_TRUE(Press("btnBrakeA2"));
    EXPECT_EQ(InputSystem::Instance->handBrake, 1);
    EXPECT_TRUE(PlayerCar()->rearLight->activeSelf());
    ASSERT_TRUE(Release("btnBrakeA2"));
    EXPECT_EQ(InputSystem::Instance->handBrake, 0);
    EXPECT_FALSE(PlayerCar()->rearLight->activeSelf());

    ASSERT_TRUE(Press("btnSteerLeft"));
    EXPECT_TRUE(InputSystem::Instance->left);
    ASSERT_TRUE(Release("btnSteerLeft"));
    EXPECT_FALSE(InputSystem::Instance->left);
}

TEST_F(HudTest, BoostButtonFollowsTheFingerEvenWhenTheTankIsEmpty) {
    EnterRace();
    // With no fuel, GameMgr's useFull still follows the finger, but the car's own flag stays
    // false. MaxSpeed is checked after the release too, because ending a boost that never began
    // must not lower it.
    PlayerCar()->Fuel = 0;
    const float top = PlayerCar()->MaxSpeed;
    ASSERT_TRUE(Press("btnFull"));
    EXPECT_TRUE(GameMgr::Instance->useFull);
    EXPECT_FALSE(PlayerCar()->useFull);
    EXPECT_EQ(PlayerCar()->MaxSpeed, top);
    ASSERT_TRUE(Release("btnFull"));
    EXPECT_FALSE(GameMgr::Instance->useFull);
    EXPECT_EQ(PlayerCar()->MaxSpeed, top);
}

TEST_F(HudTest, GaugeShowsATenthOfTheFuelClampedByTheImage) {
    EnterRace();
    // The fill is fuel / 10 kept between 0 and 1: 5 gives 0.5, 25 would give 2.5 and stops at 1,
    // and -1 stops at 0.
    const struct { float fuel, fill; } cases[] = {{10, 1}, {25, 1}, {0, 0}, {5, 0.5f}, {-1, 0}};
    for (const auto& c : cases) {
        GameView::Instance->UpdateImgFull(c.fuel);
        EXPECT_FLOAT_EQ(GameView::Instance->imgFull->fillAmount(), c.fill) << c.fuel;
    }
}

TEST_F(HudTest, SpeedShowsAsDigitsAndAsTheNeedle) {
    EnterRace();
    GameInfoView& info = *GameInfoView::Instance;
    const struct {
        float speed;
        const char* digits;
        float needle;
    } cases[] = {{0, "00", 165}, {75, "75", 87.5f}, {200, "200", 10}, {7.6f, "08", 165 - 155 * 7.6f / 150}};
    for (const auto& c : cases) {
        info.UpdateCurrentSpeed(c.speed);
        EXPECT_EQ(info.txtCurrentSpeed->text, c.digits);
        EXPECT_NEAR(info.imgIndic->transform().localEulerAngles().z, c.needle, 1e-3f) << c.speed;
    }
}

TEST_F(HudTest, EveryScoreUpdateReshowsThePopUpEvenForTheSameScore) {
    EnterRace();
    GameInfoView& info = *GameInfoView::Instance;
    auto* probe = info.txtPassScore->gameObject().AddComponent<EnableProbe>();
    const int before = probe->enables;
    info.UpdateScore(5);
    info.UpdateScore(5);
    EXPECT_EQ(info.txtScore->text, "5");
    // OnEnable runs only when an object goes from inactive to active, so two enables mean the
    // pop-up was switched off and on again for the repeated score as well.
    EXPECT_EQ(probe->enables, before + 2);
    EXPECT_TRUE(info.txtPassScore->gameObject().activeSelf());
}

TEST_F(HudTest, HighSpeedBadgeIsTouchedOnlyWhenItChanges) {
    EnterRace();
    GameInfoView& info = *GameInfoView::Instance;
    // Hidden before the probe is added, so the counts start from zero and the exact totals below
    // hold.
    info.ShowOrHideHighSpeed(false);
    auto* probe = info.imgHighSpeed->gameObject().AddComponent<EnableProbe>();
    info.ShowOrHideHighSpeed(true);
    info.ShowOrHideHighSpeed(true);
    EXPECT_EQ(probe->enables, 1);
    info.ShowOrHideHighSpeed(false);
    info.ShowOrHideHighSpeed(false);
    EXPECT_EQ(probe->disables, 1);
    info.UpdateHighSpeed(3.25f);
    EXPECT_EQ(info.txtHighSpeed->text, "3.2");
}

TEST_F(HudTest, HornButtonSoundsTheHornWithoutAClick) {
    EnterRace();
    ASSERT_TRUE(UiDriver::Click("btnHorn"));
    EXPECT_TRUE(PlayerCar()->fontLight->activeSelf());
    // The horn and the click share one audio source, so the clip's name tells which of them was
    // played.
    EXPECT_EQ(SoundManager::Instance->btnAudioSource->clip->name, "Car_Horn2");
}

TEST_F(HudTest, CameraButtonClicksAndMovesToTheNextView) {
    EnterRace();
    ASSERT_TRUE(UiDriver::Click("btnCamera"));
    EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, 1);
    // The index and the mount in tran are checked together, because the view is right only if both
    // have moved on.
    EXPECT_EQ(GameMgr::Instance->tran, PlayerCar()->cameraFollow2);
    EXPECT_EQ(SoundManager::Instance->btnAudioSource->clip->name, "click");
}

TEST_F(HudTest, PauseButtonHidesTheControlsSilencesEverythingAndOpensThePauseScreen) {
    EnterRace();
    Steps(5);
    // Fetched before the click, so the same source is checked once the race is paused.
    engine::AudioSource* engineSound = PlayerCar()->lineCarAudio->source;
    ASSERT_TRUE(UiDriver::Click("btnPause"));
    EXPECT_FALSE(GameView::Instance->IsShown());
    EXPECT_TRUE(GameInfoView::Instance->IsShown());
    EXPECT_FALSE(engineSound->enabled());
    EXPECT_FALSE(SoundManager::Instance->btnAudioSource->enabled());
    EXPECT_FALSE(SoundManager::Instance->musicAudioCSource->enabled());
    EXPECT_EQ(GameR::gameState, GameStateRyx::PAUSE);
    EXPECT_TRUE(HasLog("game", "Ryx++GamePause (host: the race is paused)"));
    EXPECT_TRUE(PauseView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(HudTest, ShowPanelThawsTimeAndHidePanelOnlyHides) {
    EnterRace();
    // Time is frozen by hand to tell the two calls apart: HidePanel must leave the scale at 0, and
    // ShowPanel must set it back to 1. Code that hides the controls in order to pause has to
    // freeze time itself.
    engine::Time::SetTimeScale(0);
    GameView::Instance->HidePanel();
    EXPECT_FALSE(GameView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    GameView::Instance->ShowPanel();
    EXPECT_TRUE(GameView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
