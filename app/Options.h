#pragma once
// The command line of cardrive.

#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;             // run without a window
    int frames = 60;                   // frames to run headless (one second's worth at 60 Hz)
    std::filesystem::path dataDir;     // empty: the player's data folder
    bool help = false;

    // Windowed runs.
    bool fps = false;                  // show the frames-per-second display from the start (F3 toggles)
    std::filesystem::path screenshot;  // non-empty: save the window's picture here and exit
    float afterSeconds = 3;            // game seconds before the screenshot
    std::string scene;                 // non-empty: the scene to open after the start scene

    // A whole race driven by the autopilot (with --headless).
    bool autopilot = false;
    int map = 0;                       // 0..2
    int mode = 0;                      // 0 One, 1 Two, 2 Timer, 3 No
    int car = 0;                       // 0..10
    float seconds = 120;               // game seconds before the run is stopped
    std::uint32_t seed = 1;            // the dice of the whole run

    // Parses argv (without the program name). On a bad command line returns nothing and sets `error`.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
