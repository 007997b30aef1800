#pragma once
// The command line of cardrive.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;             // run without a window
    int frames = 60;                   // frames to run headless (one second's worth at 60 Hz)
    std::filesystem::path dataDir;     // empty: the player's data folder
    bool help = false;

    // Parses argv (without the program name). On a bad command line returns nothing and sets `error`.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
