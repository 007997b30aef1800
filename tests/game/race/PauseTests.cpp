// The pause screen: freezing and resuming, the run so far, restart and quit, and the settings page
// acting on the running race.

#include <gtest/gtest.h>

#include "game/core/GameR.h"
#include "game/services/SocialAndroid.h"
#include "platform/host/HostBridge.h"
#include "platform/social/GameService.h"
#include "tests/game/race/RaceFixture.h"

using engine::UiDriver;

namespace {

// Each case enters a race, opens the pause page mostly through the HUD button, and then reads the
// singletons and widgets. Pausing sets the time scale to zero, so the cases that wait for a scene
// change drive whole frames instead of fixed steps.
class PauseTest : public RaceFixture {
protected:
    // The HUD's pause button, as the player presses it.
    void Pause() { ASSERT_TRUE(UiDriver::Click("btnPause")); }
    // The singleton is dereferenced unchecked, so a race has to be entered before this is called.
    static PauseView& Screen() { return *PauseView::Instance; }
    // Forgets the last one-shot sound, so the next check sees only what follows.
    static void QuietClicks() {
        // Stopping alone is not enough: Clicked() looks at the clip and not at playback, so an old
        // clip left in place would count as a new click.
        SoundManager::Instance->btnAudioSource->Stop();
        SoundManager::Instance->btnAudioSource->clip.reset();
    }
    // A source without a clip counts as no click. The name is compared because other sounds, such
    // as the horn, go through the same source.
    static bool Clicked() {
        auto& clip = SoundManager::Instance->btnAudioSource->clip;
        return clip && clip->name == "click";
    }
};

TEST_F(PauseTest, OpeningFreezesTheGameAndShowsTheRunSoFar) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    // The figures are planted after the race is entered, because the set-up zeroes them. A
    // distance of 2.345 shows the cut to one decimal and a high-speed time of 7 shows the added
    // ".0".
    gm.score = 12, gm.distance = 2.345f, gm.miss = 3, gm.highSpeedAll = 7;
    Pause();
    EXPECT_TRUE(Screen().IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(Screen().txtScore->text, "12");
    EXPECT_EQ(Screen().txtDistance->text, "2.3KM");
    EXPECT_EQ(Screen().txtMiss->text, "3");
    EXPECT_EQ(Screen().txtHightSpeed->text, "7.0SEC");
    // The two switches start opposite: sound is on and mirrors are off until a player changes
    // them. The toggle cases below rely on the same start.
    EXPECT_EQ(Screen().txtSound->text, "On");
    EXPECT_EQ(Screen().txtMirrors->text, "Off");
}

TEST_F(PauseTest, RunFiguresUseOneFixedDecimal) {
    EnterRace();
    // Covers whole numbers, a value that must lose digits, and zero, which still has to print its
    // decimal.
    const struct {
        float value;
        const char *km, *sec;
    } cases[] = {{12, "12.0KM", "12.0SEC"},
                 {2.345f, "2.3KM", "2.3SEC"},
                 {7, "7.0KM", "7.0SEC"},
                 {0, "0.0KM", "0.0SEC"}};
    for (const auto& c : cases) {
        // Called directly, so the page need not be open. The same value goes in as distance and as
        // high-speed time, letting one row check both units; 1 and 2 merely fill the score and
        // miss arguments.
        Screen().UpdatePauseInfo(1, c.value, 2, c.value);
        EXPECT_EQ(Screen().txtDistance->text, c.km);
        EXPECT_EQ(Screen().txtHightSpeed->text, c.sec);
    }
}

TEST_F(PauseTest, TheDropdownsShowTheStoredChoicesWithoutMovingTheCamera) {
    // Stored before the race is entered, because the set-up reads the camera choice to pick the
    // first view.
    SetManager::Instance->CameraType(2);
    SetManager::Instance->ControlType(1);
    EnterRace();
    // This splits the two values: the stored choice stays 2 while the live view is 3. If filling
    // the dropdown on opening ran its change handler, the camera would jump back to view 2 and the
    // last two checks would fail.
    ASSERT_TRUE(UiDriver::Click("btnCamera"));  // view 3, picked on the HUD
    Pause();
    EXPECT_EQ(Screen().dropCamera->value(), 2);
    EXPECT_EQ(Screen().dropControl->value(), 1);
    EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, 3);
    EXPECT_EQ(GameMgr::Instance->tran, PlayerCar()->cameraFollow3);
}

TEST_F(PauseTest, ResumeSwitchesTheSoundBackOnAndThawsTheGame) {
    EnterRace();
    Steps(2);
    engine::AudioSource* engineSound = PlayerCar()->lineCarAudio->source;
    // Started by hand so that the pause has a playing sound to stop.
    engineSound->Play();
    Pause();
    // Without this stop the checks after the resume would prove nothing, as the sound would simply
    // have gone on playing.
    ASSERT_FALSE(engineSound->isPlaying());
    ASSERT_TRUE(UiDriver::Click("btnResume"));
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_TRUE(GameView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(engineSound->enabled());
    EXPECT_TRUE(engineSound->isPlaying());  // it loops, so it starts again
    EXPECT_TRUE(SoundManager::Instance->btnAudioSource->enabled());
    EXPECT_FALSE(SoundManager::Instance->btnAudioSource->isPlaying());  // a one-shot stays stopped
}

TEST_F(PauseTest, SwitchingToTheWheelWhilePausedDrivesByWheelAfterResume) {
    EnterRace();
    ASSERT_TRUE(InputSystem::Instance->arrowInput);  // the buttons, the default without a sensor
    Pause();
    ASSERT_TRUE(UiDriver::Click("btnShowSet"));
    // The choice goes through the dropdown, so its change handler has to store the type and also
    // switch the car, the input and the HUD group while time stands still.
    ASSERT_TRUE(Screen().dropControl->Select(2));
    ASSERT_TRUE(UiDriver::Click("btnCloseSet"));
    ASSERT_TRUE(UiDriver::Click("btnResume"));
    EXPECT_EQ(SetManager::Instance->ControlType(), 2);
    EXPECT_TRUE(PlayerCar()->wheelControl);
    EXPECT_TRUE(InputSystem::Instance->sWheelControl);
    EXPECT_FALSE(InputSystem::Instance->accelInput);
    // The layouts exclude each other: the wheel group showing means both other groups are hidden.
    EXPECT_TRUE(UiDriver::IsActive("WControl"));
    EXPECT_FALSE(UiDriver::IsActive("GControl"));
    EXPECT_FALSE(UiDriver::IsActive("AControl"));
}

TEST_F(PauseTest, EachLayoutSetsTheCarsWheelFlagAndItsGroup) {
    // Each row pairs a control type with the flag and HUD group it must give. The wheel flag is
    // true for type 2 alone, so going from 1 to 2 has to raise it.
    const struct {
        int type;
        bool wheel;
        const char* group;
    } cases[] = {{0, false, "GControl"}, {1, false, "AControl"}, {2, true, "WControl"}};
    EnterRace();
    for (const auto& c : cases) {
        // The handler is called directly, without the pause page being opened or a value going
        // through the dropdown.
        Screen().DropControlChange(c.type);
        EXPECT_EQ(PlayerCar()->wheelControl, c.wheel) << c.type;
        EXPECT_TRUE(UiDriver::IsActive(c.group)) << c.type;
    }
    Screen().DropControlChange(5);  // no layout: the groups stay as they were
    EXPECT_TRUE(UiDriver::IsActive("WControl"));
}

TEST_F(PauseTest, PickingCamera2ThenTheHudCameraButtonGoesToMount3) {
    EnterRace();
    Pause();
    ASSERT_TRUE(UiDriver::Click("btnShowSet"));
    ASSERT_TRUE(Screen().dropCamera->Select(2));
    EXPECT_EQ(SetManager::Instance->CameraType(), 2);
    // The index has to move along with the mount, since the HUD button counts on from it. Left at
    // 0, the later press would lead to view 1 instead of 3.
    EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, 2);
    // View 2 hangs on the scene's own mount, while view 3 uses the car's cameraFollow3, so the
    // mount names do not match the view numbers.
    EXPECT_EQ(GameMgr::Instance->tran, GamePlay::Instance->CameraFollow3);
    ASSERT_TRUE(UiDriver::Click("btnCloseSet"));
    ASSERT_TRUE(UiDriver::Click("btnResume"));
    ASSERT_TRUE(UiDriver::Click("btnCamera"));
    EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, 3);
    EXPECT_EQ(GameMgr::Instance->tran, PlayerCar()->cameraFollow3);
}

TEST_F(PauseTest, SoundToggleSwitchesWithoutAClick) {
    EnterRace();
    Pause();
    ASSERT_TRUE(UiDriver::Click("btnShowSet"));
    EXPECT_TRUE(Clicked());
    // Clears the click made by opening the settings page. It is done once, before the loop, so a
    // click from either toggle would be caught.
    QuietClicks();
    const struct {
        bool muted;
        const char* text;
        const char* sprite;
    } expected[] = {{true, "Off", "UI/off"}, {false, "On", "UI/on"}};
    for (const auto& e : expected) {
        ASSERT_TRUE(UiDriver::Click("btnSound"));
        EXPECT_EQ(SetManager::Instance->SoundMute(), e.muted);
        EXPECT_EQ(Screen().txtSound->text, e.text);
        EXPECT_EQ(Screen().imgSound->sprite, e.sprite);
        // The image object is hidden while the sound is off, even though it is given the off
        // sprite as well.
        EXPECT_EQ(Screen().imgSound->gameObject().activeSelf(), !e.muted);
        // The switch must reach the running car's engine sound, not just the stored setting.
        EXPECT_EQ(PlayerCar()->lineCarAudio->source->mute, e.muted);
        EXPECT_FALSE(Clicked());
    }
}

TEST_F(PauseTest, MirrorToggleClicksStoresAndShowsTheMirrorAtOnce) {
    EnterRace();
    Pause();
    ASSERT_TRUE(UiDriver::Click("btnShowSet"));
    const struct {
        bool used;
        const char* text;
        const char* sprite;
    } expected[] = {{true, "On", "UI/on"}, {false, "Off", "UI/off"}};
    for (const auto& e : expected) {
        // Cleared in each round, or the click of the first toggle would satisfy the check for the
        // second.
        QuietClicks();
        ASSERT_TRUE(UiDriver::Click("btnMirrors"));
        EXPECT_TRUE(Clicked());
        EXPECT_EQ(SetManager::Instance->UseMirrors(), e.used);
        // The mirror camera has to follow at once, although the game is still frozen.
        EXPECT_EQ(PlayerCar()->backCamera->activeSelf(), e.used);
        EXPECT_EQ(Screen().txtMirrors->text, e.text);
        EXPECT_EQ(Screen().imgMirrors->sprite, e.sprite);
        EXPECT_EQ(Screen().imgMirrors->gameObject().activeSelf(), e.used);
    }
}

TEST_F(PauseTest, TheScreenReopensOnThePageItWasClosedOn) {
    EnterRace();
    Pause();
    ASSERT_TRUE(UiDriver::Click("btnShowSet"));
    EXPECT_TRUE(UiDriver::IsActive("imgSet"));
    EXPECT_FALSE(UiDriver::IsActive("imgPause"));
    ASSERT_TRUE(UiDriver::Click("btnCloseSet"));
    EXPECT_TRUE(UiDriver::IsActive("imgPause"));
    ASSERT_TRUE(UiDriver::Click("btnShowSet"));
    // Resumed by a direct call with the settings page still open. Going through btnCloseSet first
    // would bring the pause page back and leave nothing to remember.
    Screen().ResumeGame();
    Pause();
    EXPECT_TRUE(UiDriver::IsActive("imgSet"));
}

TEST_F(PauseTest, RestartLoadsTheRaceAgainWithTheSoundBackOn) {
    EnterRace();
    // A score other than zero, so that the zero read after the reload shows a fresh run.
    GameMgr::Instance->score = 30;
    Pause();
    engine::AudioSource* music = SoundManager::Instance->musicAudioCSource;
    QuietClicks();
    ASSERT_TRUE(UiDriver::Click("pauseRestart"));
    EXPECT_TRUE(Clicked());
    // Checked before the next frame, so it is the restart button that switches the music back on
    // and not the set-up of the new scene.
    EXPECT_TRUE(music->enabled());
    engine->Frame(0.02f);  // the load happens at the end of this frame
    engine->Frame(0.02f);  // the new scene's set-up
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kRaceScene);
    EXPECT_EQ(GameMgr::Instance->score, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);  // thawed by the new countdown
}

TEST_F(PauseTest, QuitGoesToTheGarageThroughTheHostFacadeAtOnce) {
    EnterRace();
    Pause();
    ASSERT_TRUE(UiDriver::Click("btnQuit"));
    EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
    // The log line is the visible trace of the call to the host.
    EXPECT_TRUE(HasLog("game", "Ryx++ExitMenu (host: back to the menu)"));
    EXPECT_TRUE(SoundManager::Instance->musicAudioCSource->enabled());
    engine->Frame(0.02f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Garage");
    EXPECT_EQ(GameMgr::Instance->lineCarControl, nullptr);  // nothing left pointing into the race
}

TEST_F(PauseTest, RankAndLevelPassTheModesRecord) {
    // Score1 is the record of mode Two. This run's own score stays 0, so a 44 passed on below can
    // have come from the record alone.
    PlayerManager::Instance->Score1(44);
    EnterRace(Map::Type::Two);
    Pause();
    // The service answers the sign-in itself: its dialog would cover the buttons this case presses.
    ASSERT_TRUE(platform::GameService::Instance);
    platform::GameService::Instance->settings.answer = platform::SignInAnswer::Refuse;
    ASSERT_TRUE(UiDriver::Click("pauseRank"));
    ASSERT_TRUE(UiDriver::Click("pauseLevel"));
    ASSERT_TRUE(SocialAndroid::socialAndroid);
    EXPECT_EQ(SocialAndroid::socialAndroid->tmpscore, 44);
    // The type is the mode's index, counted from zero, so mode Two gives 1.
    EXPECT_EQ(SocialAndroid::socialAndroid->tmptype, 1);
    EXPECT_EQ(SocialAndroid::socialAndroid->cjmaxLevel, 44);
}

TEST_F(PauseTest, APauseScreenWithoutRankAndLevelOpensNormally) {
    // Has to be set before the race is entered, as the scene is built then.
    pauseRankAndLevel = false;
    EnterRace();
    Pause();
    EXPECT_TRUE(Screen().IsShown());
    EXPECT_EQ(Screen().btnRank, nullptr);
}

TEST_F(PauseTest, SiblingGameButtonsClickAndOpenTheirStorePages) {
    EnterRace();
    Pause();
    QuietClicks();
    ASSERT_TRUE(UiDriver::Click("pauseGame1"));
    EXPECT_TRUE(Clicked());
    ASSERT_TRUE(UiDriver::Click("pauseGame2"));
    const auto& asked = platform::HostBridge::requests;
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].target, "market://details?id=com.korvane.siblingone");
    EXPECT_EQ(asked[1].target, "market://details?id=com.korvane.siblingtwo");
}

}  // namespace
