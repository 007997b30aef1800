// cardrive: the game in a window; or headless: the start scene and the scene it opens for a number
// of frames, with the real saved data, or a whole race driven by the autopilot.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "app/HeadlessRace.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunHeadless(const Options& options) {
    GameProcess process(ProcessConfig(ProcessMode::Headless).SavedIn(options.dataDir));
    engine::Engine& engine = process.engine();
    if (options.raceChosen) content::SetRaceChoice(options.map, options.mode, options.car);
    if (!engine.LoadSceneNow(0)) return 1;
    for (int i = 0; i < options.frames && !engine::Application::quitRequested(); ++i)
        engine.Frame(1.0f / 60.0f);

    std::string saved = process.storeInMemory() ? "saved data in memory only (this run keeps nothing)"
                                                : "saved data in " + process.dataDir().string();
    std::printf("cardrive: ran %d frames headless; scene \"%s\"; %s\n", options.frames,
                engine::SceneManager::GetActiveScene().name.c_str(), saved.c_str());
    return 0;
}

// The game in a window: real frame times, or for a screenshot fixed frames counted up to the shot,
// so the picture depends on the frame count only and the run ends even while game time stands
// still (the results screen freezes it).
int RunWindowed(const Options& options) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!HasDisplay() && !(driver && *driver)) {
        std::fprintf(
            stderr,
            "cardrive: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
            "Picture without a display: SDL_VIDEODRIVER=offscreen cardrive --screenshot FILE --after S\n"
            "Run it without a window: cardrive --headless [--frames N] [--data-dir DIR]\n");
        return 2;
    }
    const bool shooting = !options.screenshot.empty();
    engine::Window::Options look;
    look.vsync = !shooting;
    std::string error;
    bool noDisplay = false;
    auto window = engine::Window::Open(look, error, &noDisplay);
    if (!window) {
        if (noDisplay) {
            std::fprintf(stderr,
                         "cardrive: %s; without a display run cardrive --headless, or set "
                         "SDL_VIDEODRIVER=offscreen for a screenshot\n",
                         error.c_str());
            return 2;
        }
        std::fprintf(stderr, "cardrive: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    int exitCode = 0;
    {
        GameProcess process(ProcessConfig(ProcessMode::Window).DrawInto(*window).SavedIn(options.dataDir));
        engine::Engine& engine = process.engine();
        engine::RenderSystem* render = process.render();
        render->fpsCounter().enabled = options.fps;

        if (options.raceChosen) content::SetRaceChoice(options.map, options.mode, options.car);
        if (!engine.LoadSceneNow(0)) exitCode = 1;
        if (!exitCode && !options.scene.empty() && !engine.LoadSceneNow(options.scene)) {
            std::fprintf(stderr, "cardrive: there is no scene \"%s\"\n", options.scene.c_str());
            exitCode = 2;
        }
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        const long long shotFrame = options.screenshotFrame();
        long long frame = 0;
        bool shot = false;
        // The window's close button and the game's own quit (Application::Quit) both end the loop.
        while (!exitCode && !engine::Input::quitRequested() && !engine::Application::quitRequested()) {
            const Uint64 now = SDL_GetPerformanceCounter();
            // A stall (a dragged window, a breakpoint) counts as a tenth of a second, not a leap.
            const float real =
                std::clamp(static_cast<float>(static_cast<double>(now - last) / ticksPerSecond), 0.0f, 0.1f);
            last = now;
            engine.Frame(shooting ? 1.0f / Options::kShotFramesPerSecond : real);
            if (shooting && ++frame >= shotFrame) {
                shot = true;
                exitCode = window->SavePicture(options.screenshot.string()) ? 0 : 1;
                if (!exitCode)
                    std::printf("cardrive: saved %s (%dx%d)\n", options.screenshot.string().c_str(),
                                window->width(), window->height());
                break;
            }
            render->Present();
        }
        // Closed, interrupted or quit first: a caller waiting for the file must not think it came.
        if (shooting && !shot && !exitCode) {
            std::fprintf(stderr,
                         "cardrive: the run ended after %lld of %lld frames; no picture was saved to %s\n",
                         frame, shotFrame, options.screenshot.string().c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "cardrive: %s\n%s", error.c_str(), Options::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Options::Usage().c_str(), stdout);
        return 0;
    }
    if (options->headless && options->autopilot) {
        std::puts(RunHeadlessRace(*options).Json().c_str());
        return 0;
    }
    if (options->headless) return RunHeadless(*options);
    return RunWindowed(*options);
}
