#pragma once
// Engine-wide display settings that the game sets and the window back end applies.

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct ScreenState {
    int sleepTimeout = SleepTimeout::SystemSetting;
    int width = 1280;
    int height = 720;
};

class Screen {
public:
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

}  // namespace engine
