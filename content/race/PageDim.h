#pragma once
// The shade the results screen lays over the race. Behind the crash page it comes in over a
// moment and stays light, so the impact (the wreck, the sparks, the flash) is seen before the
// choice; behind every other page of that screen it is the full shade at once. Runs in unscaled
// time, so it works while the screen has frozen the game.

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace content {

class PageDim : public engine::Behaviour {
public:
    static constexpr float kShade = 0.5f;        // alpha behind the results and the offers
    static constexpr float kCrashShade = 0.3f;   // alpha behind the crash page
    static constexpr float kFadeSeconds = 0.4f;  // the crash page's shade comes in over this

    engine::Image* dim = nullptr;             // the full-screen shade (on this object)
    engine::GameObject* crashPage = nullptr;  // the crash page; set in the scene

    // The alpha `seconds` after the screen opened, with or without the crash page up.
    static float Alpha(float seconds, bool crash);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();
    float shown = 0;  // unscaled seconds since the screen opened
};

}  // namespace content
