#pragma once
// The leaderboard and achievement service on the start scene's persistent object, with SocialAndroid
// beside it. The service keeps its file in "<saved data folder>/social/" (in memory when the saved
// data is), knows the game's leaderboard and five achievements by their SocialIds, and titles them.
//
// For tests and demos the sign-in's answer can be chosen: `SocialService::options` in code, or the
// environment (read each time the start scene is built, winning over the code):
//   CARDRIVE_SOCIAL_SIGNIN  ask | accept | refuse   (ask: the dialog waits for a press)

#include "platform/social/GameService.h"

namespace engine {
class GameObject;
}

namespace content {

class SocialService {
public:
    struct Options {
        platform::SignInAnswer answer = platform::SignInAnswer::Ask;
        bool postsFail = false;
    };
    static Options options;  // reset with the process

    // Adds the service and SocialAndroid to `persistent` (the start scene's surviving object).
    static void Build(engine::GameObject& persistent);
};

}  // namespace content
