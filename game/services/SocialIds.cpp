/*
 * Fills the identifiers from build macros and registers a reset that assigns the same macros
 * again, so a string changed by one test does not reach the next.
 */
#include "game/services/SocialIds.h"

#include "engine/core/StaticReset.h"

std::string SocialIds::leaderboard = CARDRIVE_LEADERBOARD_ID;
std::string SocialIds::achievement1 = CARDRIVE_ACHIEVEMENT1_ID;
std::string SocialIds::achievement2 = CARDRIVE_ACHIEVEMENT2_ID;
std::string SocialIds::achievement3 = CARDRIVE_ACHIEVEMENT3_ID;
std::string SocialIds::achievement4 = CARDRIVE_ACHIEVEMENT4_ID;
std::string SocialIds::achievement5 = CARDRIVE_ACHIEVEMENT5_ID;

// A test process starts each case from the built-in identifiers, as a new process would.
static engine::StaticReset resetSocialIds([] {
    // This list repeats the definitions above; an identifier added there needs a line here too, or
    // a changed value would survive the reset.
    SocialIds::leaderboard = CARDRIVE_LEADERBOARD_ID;
    SocialIds::achievement1 = CARDRIVE_ACHIEVEMENT1_ID;
    SocialIds::achievement2 = CARDRIVE_ACHIEVEMENT2_ID;
    SocialIds::achievement3 = CARDRIVE_ACHIEVEMENT3_ID;
    SocialIds::achievement4 = CARDRIVE_ACHIEVEMENT4_ID;
    SocialIds::achievement5 = CARDRIVE_ACHIEVEMENT5_ID;
});
