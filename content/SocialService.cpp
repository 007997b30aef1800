/*
 * Puts the game service on the object it is given, fills in its settings and then adds
 * SocialAndroid beside it. The sign-in answer and the failing of posts come from `options`, with
 * an environment variable able to override the answer, and the ids come from SocialIds.
 */
#include "content/SocialService.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/SocialAndroid.h"
#include "game/services/SocialIds.h"

namespace content {

SocialService::Options SocialService::options;
static engine::StaticReset resetSocialService([] { SocialService::options = {}; });

namespace {

// An unset or empty variable keeps `chosen` silently, and an unknown word keeps it with a warning.
// The match is exact, so "Accept" with a capital counts as unknown.
platform::SignInAnswer AnswerFromEnvironment(platform::SignInAnswer chosen) {
    const char* text = std::getenv("CARDRIVE_SOCIAL_SIGNIN");
    if (!text || !*text) return chosen;
    const std::string word = text;
    if (word == "ask") return platform::SignInAnswer::Ask;
    if (word == "accept") return platform::SignInAnswer::Accept;
    if (word == "refuse") return platform::SignInAnswer::Refuse;
    engine::Log::Once(engine::LogLevel::Warning, "social",
                      "CARDRIVE_SOCIAL_SIGNIN has an unknown value \"" + word + "\": it is ignored");
    return chosen;
}

}  // namespace

void SocialService::Build(engine::GameObject& persistent) {
    auto* service = persistent.AddComponent<platform::GameService>();
    const std::filesystem::path saved = engine::PlayerPrefs::Store().file();
    platform::GameServiceSettings& s = service->settings;
    // Saves kept in "saves/prefs" put this folder at "saves/social". An empty path is passed on as
    // it is, since appending to it would name a "social" folder in the working directory.
    s.folder = saved.empty() ? saved : saved.parent_path() / "social";
    s.answer = AnswerFromEnvironment(options.answer);
    s.postsFail = options.postsFail;
    s.leaderboardId = SocialIds::leaderboard;
    s.leaderboardTitle = "Best Scores";
    s.achievements = {
        {SocialIds::achievement1, "Rookie", "Score more than 10 in a race"},
        {SocialIds::achievement2, "Road Runner", "Score more than 20 in a race"},
        {SocialIds::achievement3, "Lane Splitter", "Score more than 30 in a race"},
        {SocialIds::achievement4, "Highway Ace", "Score more than 50 in a race"},
        {SocialIds::achievement5, "Traffic Legend", "Score more than 70 in a race"},
    };
    persistent.AddComponent<SocialAndroid>();
}

}  // namespace content
