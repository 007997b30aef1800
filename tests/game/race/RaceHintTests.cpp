// The race's own words on the content scene: the first race's hint, shown once per saved game and
// remembered, and the "GO!" that ends the countdown.

#include <gtest/gtest.h>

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
    Seconds(FirstRaceHint::kShowSeconds - 0.5f);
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

}  // namespace
