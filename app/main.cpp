// cardrive: the game in a window; or headless: the start scene and the scene it opens for a number
// of frames, with the real saved data, or a whole race driven by the autopilot. Either of the first
// two can play a script of timed input lines (app/Script.h).

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "app/HeadlessRace.h"
#include "app/Options.h"
#include "app/Script.h"
#include "content/AdNetworks.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/services/AdsQz.h"
#include "platform/host/HostBridge.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The SDL scancode of a key the SDL input back end reads (its own table, the other way round).
SDL_Scancode ScancodeOf(engine::Key key) {
    using engine::Key;
    switch (key) {
        case Key::Left:
            return SDL_SCANCODE_LEFT;
        case Key::Right:
            return SDL_SCANCODE_RIGHT;
        case Key::Up:
            return SDL_SCANCODE_UP;
        case Key::Down:
            return SDL_SCANCODE_DOWN;
        case Key::W:
            return SDL_SCANCODE_W;
        case Key::A:
            return SDL_SCANCODE_A;
        case Key::S:
            return SDL_SCANCODE_S;
        case Key::D:
            return SDL_SCANCODE_D;
        case Key::Space:
            return SDL_SCANCODE_SPACE;
        case Key::H:
            return SDL_SCANCODE_H;
        case Key::C:
            return SDL_SCANCODE_C;
        case Key::Escape:
            return SDL_SCANCODE_ESCAPE;
        case Key::F3:
            return SDL_SCANCODE_F3;
        case Key::F11:
            return SDL_SCANCODE_F11;
        case Key::Return:
            return SDL_SCANCODE_RETURN;
        case Key::Alt:
        case Key::Count:
            break;
    }
    return SDL_SCANCODE_LALT;
}

// A scripted key in a window joins SDL's event queue, so the input back end reads it as it reads the
// keyboard, in the next frame's input phase.
void PushKey(engine::Key key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = ScancodeOf(key);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    if (SDL_PushEvent(&event) < 0)
        std::fprintf(stderr, "cardrive: a scripted key was lost: %s\n", SDL_GetError());
}

int RunHeadless(const Options& options, std::optional<Script> script) {
    GameProcess process(ProcessConfig(ProcessMode::Headless).SavedIn(options.dataDir));
    engine::Engine& engine = process.engine();
    if (options.raceChosen) content::SetRaceChoice(options.map, options.mode, options.car);
    if (!engine.LoadSceneNow(0)) return 1;
    long long frames = 0;
    bool failed = false;
    if (script) {
        frames = RunScriptHeadless(engine, std::move(*script), options.frames, failed);
    } else {
        for (; frames < options.frames && !engine::Application::quitRequested(); ++frames)
            engine.Frame(1.0f / Options::kShotFramesPerSecond);
    }

    std::string saved = process.storeInMemory() ? "saved data in memory only (this run keeps nothing)"
                                                : "saved data in " + process.dataDir().string();
    std::printf("cardrive: ran %lld frames headless; scene \"%s\"; %s\n", frames,
                engine::SceneManager::GetActiveScene().name.c_str(), saved.c_str());
    return failed ? 1 : 0;
}

// The game in a window: real frame times, or for a screenshot fixed frames counted up to the shot,
// so the picture depends on the frame count only and the run ends even while game time stands
// still (the results screen freezes it).
int RunWindowed(const Options& options, std::optional<Script> script) {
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
    const bool fixedFrames = shooting || script;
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
        // A player's run opens links in the desktop's browser; shots and scripts only record them.
        if (!fixedFrames) platform::HostBridge::mode = platform::HostBridge::Mode::Desktop;

        // A player's run has advert networks that fill most loads; pictures and scripted visits keep
        // the default of none unless the environment asks (content/AdNetworks.h).
        if (!fixedFrames) {
            content::AdNetworks::options.fillRate = 0.8f;
            content::AdNetworks::options.loadDelaySeconds = 1.5f;
        }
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
        std::optional<ScriptRunner> runner;
        if (script)
            runner.emplace(std::move(*script), PushKey, [&window](const std::filesystem::path& file) {
                if (!window->SavePicture(file.string())) return false;
                std::printf("cardrive: saved %s (%dx%d)\n", file.string().c_str(), window->width(),
                            window->height());
                return true;
            });
        // The window's close button and the game's own quit (Application::Quit) both end the loop.
        while (!exitCode && !engine::Input::quitRequested() && !engine::Application::quitRequested()) {
            const Uint64 now = SDL_GetPerformanceCounter();
            // A stall (a dragged window, a breakpoint) counts as a tenth of a second, not a leap.
            const float real =
                std::clamp(static_cast<float>(static_cast<double>(now - last) / ticksPerSecond), 0.0f, 0.1f);
            last = now;
            if (runner) runner->BeforeFrame(frame);
            engine.Frame(fixedFrames ? 1.0f / Options::kShotFramesPerSecond : real);
            if (runner) {
                runner->AfterFrame();
                ++frame;
            }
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
        if (runner) {
            runner->Finish(frame);
            if (runner->failed() && !exitCode) exitCode = 1;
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
    if (!options->promoServer.empty()) AdsQz::Server = AdsQz::ServerFor(options->promoServer);
    if (options->headless && options->autopilot) {
        std::puts(RunHeadlessRace(*options).Json().c_str());
        return 0;
    }
    // A script is read whole before any window or saved data opens: a broken one changes nothing.
    std::optional<Script> script;
    if (!options->script.empty()) {
        script = Script::Load(options->script, options->headless, error);
        if (!script) {
            std::fprintf(stderr, "cardrive: %s\n", error.c_str());
            return 2;
        }
    }
    if (options->headless) return RunHeadless(*options, std::move(script));
    return RunWindowed(*options, std::move(script));
}
