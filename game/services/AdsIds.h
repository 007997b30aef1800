#pragma once
// The advert identifiers the three networks read, and the maker's names for its store listing and
// sibling games. The identifiers start from settings of the build (CMake cache values, see
// game/CMakeLists.txt); the promotion configuration may replace five of them at run time. Each
// network reads its own once (when it first starts), so a value the configuration applies later
// reaches the network in the next process, through the cached configuration.

#include <string>

struct AdsIds {
    static std::string admobBannerId;      // main network, banner unit
    static std::string admobFullId;        // main network, interstitial unit
    static std::string admobRewardId;      // main network, rewarded-video unit
    static std::string videoId;            // the game at the video network
    static std::string chartboostAppId;    // the application at the interstitial network
    static std::string chartboostAppSign;  // its signature there

    static constexpr const char* developer = "Korvane+Games";
    static constexpr const char* game1 = "com.korvane.siblingone";
    static constexpr const char* game2 = "com.korvane.siblingtwo";
    static constexpr const char* game3 = "com.korvane.siblingone";
    static constexpr const char* game4 = "com.korvane.siblingtwo";
    static constexpr const char* game5 = "com.korvane.siblingthree";
};
