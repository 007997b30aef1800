#pragma once
// The game's calls into the phone's operating system: store pages, the store's search for the
// maker's games, whether an application can be launched, the share sheet, and the leaderboard and
// achievement requests (handed to SocialAndroid). The OS side is platform::HostBridge.
//
// Every operation leaves the player a visible answer: a link's fate is the host's notice at the
// bottom of the window (it runs in real time, so frozen screens answer too), the share confirms in
// the message window and shows its own sheet, the leaderboard and achievements open the service's
// screens.
// Main thread only. "ChecakPacakge" is the original spelling, kept: the host side calls it by name.

#include <string>

class U3dCall {
public:
    static constexpr const char* kStorePackage = "com.android.vending";
    static constexpr const char* kProductName = "Car Drive";  // the application's product name
    static constexpr const char* kShareTitle = "Share Games";
    // What the player reads after the share text went to the clipboard, or could not.
    static constexpr const char* kShared = "Share text copied to the clipboard";
    static constexpr const char* kNotShared = "Could not copy the share text";

    static void OpenDownload(const std::string& pName);
    static void RateGame();
    static void OpenGooglePlay(const std::string& pName);
    static void ShowMoreGames();  // no caller in the game
    static bool ChecakPacakge(const std::string& pName);
    static void ShareOther();
    static void ShowLeaderboardsRequested(int maxlevel, int type);
    static void ShowAchievementsRequested(int maxlevel);
    // The platform's open-URL operation: web links, and the store pages when no store app exists.
    static void OpenURL(const std::string& url);

    // The share sheet's text: product name, " Great Game. Download Url ", the game's store page.
    static std::string ShareText();
};
