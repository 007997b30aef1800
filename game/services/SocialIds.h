#pragma once
// The game's identifiers at the leaderboard and achievement service: settings of the build (CMake
// cache values, see game/CMakeLists.txt), each an 18-character identifier in the service's form.

#include <string>

struct SocialIds {
    static std::string leaderboard;  // the best-score leaderboard
    // One per threshold: reported when the best score is above 10, 20, 30, 50 and 70.
    static std::string achievement1;
    static std::string achievement2;
    static std::string achievement3;
    static std::string achievement4;
    static std::string achievement5;
};
