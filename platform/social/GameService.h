#pragma once
// The stand-in for the phone's leaderboard and achievement service: a client configuration, a debug
// switch, initialisation and activation, a sign-in with its own dialog, score posts, achievement
// progress, and the service's own leaderboard and achievements screens. It lives on the start
// scene's persistent object and is reached through `Instance`.
//
// Contract:
// - Every result callback is delivered from this behaviour's Update on a frame after the call that
//   caused it (as the phone's service answers later), never inside the call; Update runs while the
//   time scale is 0, so a frozen results screen still hears back.
// - The signed-in state, every posted score and each achievement's best progress are kept in
//   "<folder>/service.json", written durably (a temporary file, flushed, renamed) before the answer
//   is delivered. A file that cannot be read is kept aside as "service.json.bad-N" (never
//   overwritten), one error line says so, and the service starts empty. An empty `folder` keeps
//   everything in memory.
// - An achievement is unlocked by any progress above 0 (the service's rule for standard
//   achievements); progress is kept at its highest value. Unknown identifiers answer false.
// - Headless (tests, scripts) `settings.answer` answers the sign-in; with Ask the dialog is shown and
//   waits for a press (engine::UiDriver presses kSignInButton or kCancelButton). A dialog that goes
//   with its scene unanswered counts as a refusal.
// - One of the service's screens at a time; each has a CLOSE button (kCloseButton).
// Main thread only.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace platform {

enum class SignInAnswer { Ask, Accept, Refuse };

struct ServiceAchievement {
    std::string id;           // the service's identifier
    std::string title;        // "Rookie"
    std::string description;  // "Score more than 10"
};

struct GameServiceSettings {
    std::filesystem::path folder;  // where service.json lives; empty: in memory
    SignInAnswer answer = SignInAnswer::Ask;
    bool postsFail = false;  // every score post answers false (a service outage)
    std::string playerName = "You";
    std::string leaderboardId;  // the one leaderboard the service knows
    std::string leaderboardTitle = "Best Scores";
    std::vector<ServiceAchievement> achievements;
};

// The client configuration the game builds before initialising (the service's defaults).
struct ClientConfiguration {
    bool enableSavedGames = false;
    bool requestEmail = false;
};

class GameService : public engine::Behaviour {
public:
    static GameService* Instance;

    // Object and button names, for scripts and tests.
    static constexpr const char* kSignInDialog = "SocialSignIn";
    static constexpr const char* kLeaderboardScreen = "SocialLeaderboard";
    static constexpr const char* kAchievementsScreen = "SocialAchievements";
    static constexpr const char* kSignInButton = "btnSocialSignIn";
    static constexpr const char* kCancelButton = "btnSocialCancel";
    static constexpr const char* kCloseButton = "btnSocialClose";
    static constexpr int kSortOrder = 26;  // above the purchase dialog (25), under messages (30)

    struct Score {
        std::int64_t value = 0;
        std::string player;
    };

    GameService();
    ~GameService() override;

    GameServiceSettings settings;  // set by whoever builds the service, before Awake

    // Set-up, in the order the game calls them.
    static ClientConfiguration DefaultConfiguration() { return {}; }
    void SetDebugLog(bool on) { debugLog = on; }
    void Initialize(const ClientConfiguration& configuration);
    void Activate();  // becomes the social platform
    bool initialized() const { return ready; }
    bool active() const { return activated; }

    // Sign-in: the callback hears true or false on a later frame.
    void Authenticate(std::function<void(bool)> callback);
    bool IsAuthenticated() const { return signedIn; }
    void SignOut();

    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> callback);
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> callback);

    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    // Closes whichever of the service's screens is open.
    void CloseScreens();

    // What the service holds, best score first.
    std::vector<Score> Scores(const std::string& leaderboardId) const;
    double Progress(const std::string& achievementId) const;  // 0 when never reported
    bool Unlocked(const std::string& achievementId) const { return Progress(achievementId) > 0; }
    // Which screen is open: one of the k...Screen / kSignInDialog names, or empty.
    std::string openScreen() const;
    // Every progress report received, in order (tests).
    struct Report {
        std::string id;
        double progress;
    };
    const std::vector<Report>& reports() const { return reported; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Later(std::function<void()> work);
    void AnswerSignIn(bool accept);
    void Load();
    bool Save();
    const ServiceAchievement* Find(const std::string& id) const;
    engine::GameObject* OpenPanel(const char* name, const std::string& title, float width, float height);
    void Trace(const std::string& line) const;

    struct Queued {
        int frame;
        std::function<void()> work;
    };
    std::deque<Queued> queue;
    bool debugLog = false;
    bool ready = false;
    bool activated = false;
    bool signedIn = false;
    std::vector<std::function<void(bool)>> waitingSignIn;
    bool askingSignIn = false;  // the sign-in dialog is up and unanswered
    struct Board {
        std::string id;
        std::vector<Score> scores;
    };
    std::vector<Board> boards;
    std::vector<std::pair<std::string, double>> progress;
    std::vector<Report> reported;
    // The open screen's canvas belongs to the scene it was opened in: held weakly.
    engine::Weak<engine::GameObject> screen;
    std::string screenName;
};

}  // namespace platform
