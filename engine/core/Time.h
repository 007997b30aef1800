#pragma once
// Game time as the frame loop hands it out. The clock receives time from the caller of
// Engine::Frame; nothing here reads the wall clock.

namespace engine {

struct TimeState {
    double time = 0;               // game seconds since start (scaled)
    double unscaledTime = 0;       // seconds since start, ignoring the time scale
    double fixedTime = 0;          // game seconds simulated by fixed steps
    float deltaTime = 0;           // this frame's game seconds (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;   // this frame's seconds, ignoring the time scale
    float fixedDeltaTime = 0.02f;  // seconds of game time per fixed step
    float timeScale = 1;           // 0 freezes game time, fixed steps and timed routines
    bool hostPaused = false;       // the host covers the game (an advert): as timeScale 0, kept apart
    int frameCount = 0;            // frames run so far
    int maxStepsPerFrame = 8;      // catch-up cap: fixed steps at most per frame
    bool inFixedStep = false;
    double accumulator = 0;  // game seconds owed to fixed steps
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // The host (a full-screen advert over the window) pauses the whole game, as a phone pauses an
    // app it covers: no game time passes while set, whatever the game does with the time scale,
    // and the game's own time scale is untouched when it ends. Widgets keep taking input.
    static void SetHostPaused(bool paused);
    static bool hostPaused();
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static int frameCount();
};

}  // namespace engine
