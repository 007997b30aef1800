// The race's own words on the content scene: the first race's hint, shown once per saved game and
// remembered, the "GO!" that ends the countdown, and the HUD's figures kept clear of the mirror.

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "game/progress/PrefsStore.h"
#include "game/ui/FirstRaceHint.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

using engine::UiDriver;

class RaceHintTest : public ContentRaceTest {};

TEST_F(RaceHintTest, TheFirstRaceShowsTheHintOnceAndTheSavedGameRemembersIt) {
    ASSERT_FALSE(PrefsStore::GetBool(FirstRaceHint::STR_RACEHINT));
    EnterMap(0, Map::Type::No);
    Steps(1);
    ASSERT_TRUE(UiDriver::IsActive("Hint"));
    // Headless there is no accelerometer, so the race drives with the arrow buttons.
    EXPECT_EQ(UiDriver::TextOf("txtControls"), FirstRaceHint::ControlsText(1));
    EXPECT_NE(UiDriver::TextOf("NearMiss").find("80 km/h"), std::string::npos);
    EXPECT_TRUE(PrefsStore::GetBool(FirstRaceHint::STR_RACEHINT)) << "stored the moment it shows";
    // The pause page takes it away with the controls, and resuming brings it back.
    Seconds(1.0f);
    ASSERT_TRUE(UiDriver::Click("btnPause"));
    Steps(1);
    EXPECT_FALSE(UiDriver::IsActive("Hint"));
    ASSERT_TRUE(UiDriver::Click("btnResume"));
    Steps(1);
    EXPECT_TRUE(UiDriver::IsActive("Hint"));
    // A stopped clock under the controls (a timed run's results) takes it away too.
    engine::Time::SetTimeScale(0);
    Steps(1);
    EXPECT_FALSE(UiDriver::IsActive("Hint"));
    engine::Time::SetTimeScale(1);
    Steps(1);
    EXPECT_TRUE(UiDriver::IsActive("Hint"));
    Seconds(FirstRaceHint::kShowSeconds - 1.5f);
    EXPECT_TRUE(UiDriver::IsActive("Hint"));
    Seconds(1.0f);
    EXPECT_FALSE(UiDriver::IsActive("Hint")) << "it goes by itself";

    EnterMap(1, Map::Type::One);
    Steps(1);
    EXPECT_FALSE(UiDriver::IsActive("Hint")) << "the next race shows it no more";
}

TEST_F(RaceHintTest, TheHintNamesTheLayoutInUse) {
    struct Case {
        int layout;
        const char* says;
    };
    const Case cases[] = {{0, "Tilt"}, {1, "arrow keys"}, {2, "wheel"}, {7, "arrow keys"}};
    for (const Case& c : cases)
        EXPECT_NE(FirstRaceHint::ControlsText(c.layout).find(c.says), std::string::npos) << c.layout;
}

TEST_F(RaceHintTest, TheCountdownEndsWithGoThatLeavesAfterAMoment) {
    EnterMap(0, Map::Type::No);
    Steps(1);
    EXPECT_FALSE(UiDriver::IsActive("Go"));
    Seconds(2.9f);
    EXPECT_TRUE(UiDriver::IsActive("1")) << "still counting";
    EXPECT_FALSE(UiDriver::IsActive("Go"));
    Seconds(0.3f);
    ASSERT_TRUE(GameMgr::Get().start);
    EXPECT_TRUE(UiDriver::IsActive("Go"));
    EXPECT_EQ(UiDriver::TextOf("Go/Face"), "GO!");
    Seconds(1.0f);
    EXPECT_FALSE(UiDriver::IsActive("Go"));
}

TEST_F(RaceHintTest, TheHudsFiguresAndButtonsStayClearOfTheRearViewMirror) {
    EnterMap(0, Map::Type::Timer);  // the time mode, so its clock shows
    Seconds(3.2f);
    ASSERT_NE(Car().backCamera, nullptr);
    const auto& texture = Car().backCamera->GetComponent<engine::Camera>()->targetTexture;
    ASSERT_NE(texture, nullptr);
    // The renderer centres the mirror at the top, 10 units down, in a 3-unit frame (canvas y is up).
    const auto w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    const engine::Rect mirror{(1280 - w) * 0.5f - 3, 720 - 10 - h - 3, w + 6, h + 6};
    for (const char* name : {"txtPassScore", "ScoreBack", "imgSpeed", "GearBack", "imgHighSpeed", "imgTime",
                             "btnCamera", "btnPause"}) {
        SCOPED_TRACE(name);
        engine::GameObject* widget = UiDriver::Find(name);
        ASSERT_NE(widget, nullptr);
        const engine::Rect r = widget->GetComponent<engine::RectTransform>()->WorldRect();
        const bool apart =
            r.xMax() <= mirror.x || r.x >= mirror.xMax() || r.yMax() <= mirror.y || r.y >= mirror.yMax();
        EXPECT_TRUE(apart) << "x " << r.x << ".." << r.xMax() << ", y " << r.y << ".." << r.yMax();
    }
}

}  // namespace
