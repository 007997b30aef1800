#pragma once
// The command line of cardrive.
//
// Contract: every option that is accepted is honoured by the run it selects; an option that the run
// would ignore (a race length without the autopilot, a screenshot time without a screenshot) is a
// parse error, so a command line never does something other than what it says.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
    // Screenshot runs step the game in fixed frames of 1 / kShotFramesPerSecond seconds, so the
    // picture depends on frame count only and the run ends even when game time stands still.
    static constexpr int kShotFramesPerSecond = 60;

    bool headless = false;          // run without a window
    int frames = 60;                // frames to run headless (one second's worth at 60 Hz)
    std::filesystem::path dataDir;  // empty: the player's data folder
    // The promotion configuration server for this run, "http[s]://HOST[:PORT]"; empty: the build's.
    std::string promoServer;
    bool help = false;

    // Windowed runs.
    bool fps = false;                  // show the frames-per-second display from the start (F3 toggles)
    std::filesystem::path screenshot;  // non-empty: save the picture here (.png, .jpg, .jpeg) and exit
    float afterSeconds = 3;            // seconds of fixed frames before the screenshot, 0..3600
    std::string scene;                 // non-empty: the scene to open after the start scene

    // The race the start scene opens directly (windowed and headless) when any of the three is given,
    // instead of the garage; or the race the autopilot drives.
    bool raceChosen = false;
    int map = 0;   // 0..2
    int mode = 0;  // 0 One, 1 Two, 2 Timer, 3 No
    int car = 0;   // 0..10

    // A script of timed input lines (app/Script.h), windowed or headless: played in fixed frames of
    // 1 / kShotFramesPerSecond seconds.
    std::filesystem::path script;

    // A whole race driven by the autopilot (with --headless).
    bool autopilot = false;
    float seconds = 120;     // game seconds before the run is stopped
    std::uint32_t seed = 1;  // the dice of the whole run

    // Parses argv (without the program name). On a bad command line returns nothing and sets `error`
    // to one line naming the option at fault.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();

    // The frame (counted from 1) after which the screenshot is taken: afterSeconds worth of fixed
    // frames, and at least the first, since a picture needs one drawn frame.
    long long screenshotFrame() const;
};
