// Opening the window never falls back silently: unless SDL_VIDEODRIVER names a driver, a display the
// environment names but nobody answers on is a refusal that says so, not a window on SDL's offscreen
// driver that nobody sees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back after it.
class EnvironmentScope {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        Put(name, value);
    }
    ~EnvironmentScope() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) Put(it->first.c_str(), it->second);
    }

private:
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// An X display nobody answers on: :99 unless a server (Xvfb, often on :99) listens there.
std::string DeadDisplay() {
    std::ifstream in("/proc/net/unix");
    std::stringstream sockets;
    sockets << in.rdbuf();
    for (int n = 99;; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (!fs::exists(socket) && sockets.str().find(socket + "\n") == std::string::npos)
            return ":" + std::to_string(n);
    }
}

TEST(WindowTest, ADisplayNobodyAnswersOnIsRefusedAsNoDisplay) {
    struct Case {
        const char* what;
        std::optional<std::string> x11, wayland;
        std::string named;  // how the error names the display
    };
    const std::string dead = DeadDisplay();
    const Case cases[] = {
        {"X11", dead, std::nullopt, dead},
        {"Wayland", std::nullopt, "cardrive-no-such-wayland", "cardrive-no-such-wayland"},
        {"both", dead, "cardrive-no-such-wayland", dead + " or cardrive-no-such-wayland"},
        // SDL then tries all it has and lands on its offscreen driver, unless a console's KMS
        // device is there to take (a real screen: that row is left out then).
        {"none", std::nullopt, std::nullopt, "(none named)"},
    };
    const fs::path runtime = fs::temp_directory_path() / ("cardrive-xdg-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.x11 && !c.wayland && fs::exists("/dev/dri")) continue;
        EnvironmentScope env;
        env.Set("SDL_VIDEODRIVER", std::nullopt);
        env.Set("DISPLAY", c.x11);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        env.Set("XDG_RUNTIME_DIR", runtime.string());  // a session's, without the compositor's socket
        engine::Engine scope;
        std::string error;
        bool noDisplay = false;
        auto window = engine::Window::Open({}, error, &noDisplay);
        EXPECT_FALSE(window) << "opened on " << (window ? window->glVersion() : "");
        EXPECT_TRUE(noDisplay);
        EXPECT_EQ(error.rfind("cannot open the display " + c.named + " (", 0), 0u) << error;
    }
    fs::remove_all(runtime);
}

TEST(WindowTest, ADriverTheUserNamesIsUsedAsItIs) {
    EnvironmentScope env;
    env.Set("SDL_VIDEODRIVER", "offscreen");
    env.Set("DISPLAY", DeadDisplay());
    engine::Engine scope;
    std::string error;
    bool noDisplay = true;
    engine::Window::Options options;
    options.width = 64;
    options.height = 48;
    options.vsync = false;
    auto window = engine::Window::Open(options, error, &noDisplay);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(noDisplay);
    EXPECT_EQ(window->width(), 64);
}

}  // namespace
