/*
 * Gives the process-wide advert identifiers their build-time values, and gives them the same
 * values again when the engine's static reset runs. In between, AdsQz::ParseWeaponsXml may
 * overwrite all of them except the rewarded-video unit, and the reset keeps such a change out of
 * the next test case.
 */
#include "game/services/AdsIds.h"

#include "engine/core/StaticReset.h"

std::string AdsIds::admobBannerId = CARDRIVE_ADMOB_BANNER_ID;
std::string AdsIds::admobFullId = CARDRIVE_ADMOB_FULL_ID;
std::string AdsIds::admobRewardId = CARDRIVE_ADMOB_REWARD_ID;
std::string AdsIds::videoId = CARDRIVE_VIDEO_ID;
std::string AdsIds::chartboostAppId = CARDRIVE_CHARTBOOST_APP_ID;
std::string AdsIds::chartboostAppSign = CARDRIVE_CHARTBOOST_APP_SIGN;

// A test process starts each case from the built-in identifiers, as a new process would.
static engine::StaticReset resetAdsIds([] {
    AdsIds::admobBannerId = CARDRIVE_ADMOB_BANNER_ID;
    AdsIds::admobFullId = CARDRIVE_ADMOB_FULL_ID;
    AdsIds::admobRewardId = CARDRIVE_ADMOB_REWARD_ID;
    AdsIds::videoId = CARDRIVE_VIDEO_ID;
    AdsIds::chartboostAppId = CARDRIVE_CHARTBOOST_APP_ID;
    AdsIds::chartboostAppSign = CARDRIVE_CHARTBOOST_APP_SIGN;
});
