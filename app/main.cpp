// cardrive: the game. Until the window lands, it runs headless: either the start scene and the
// scene it opens for a number of frames, with the real saved data, or a whole race driven by the
// autopilot.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/HeadlessRace.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunHeadless(const Options& options) {
    std::filesystem::path dir = options.dataDir.empty() ? engine::KeyValueStore::DefaultDataDir() : options.dataDir;
    engine::Engine engine;
    engine::PlayerPrefs::Install(engine::KeyValueStore::Open(dir / engine::KeyValueStore::kFileName));
    engine.AddSystem(std::make_unique<engine::EventSystem>());
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    // Headless runs are silent by design: sounds play on the null device, so they still end.
    engine.AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullBackend>()));

    content::RegisterContent();
    if (!engine.LoadSceneNow(0)) return 1;
    for (int i = 0; i < options.frames; ++i) engine.Frame(1.0f / 60.0f);

    std::printf("cardrive: ran %d frames headless; scene \"%s\"; saved data in %s\n", options.frames,
                engine::SceneManager::GetActiveScene().name.c_str(), dir.string().c_str());
    engine::PlayerPrefs::Reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "cardrive: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    if (options->headless && options->autopilot) {
        std::puts(RunHeadlessRace(*options).Json().c_str());
        return 0;
    }
    if (options->headless) return RunHeadless(*options);

    if (!HasDisplay())
        std::fprintf(stderr, "cardrive: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n");
    else
        std::fprintf(stderr, "cardrive: this build has no window yet.\n");
    std::fprintf(stderr, "Run it without a window: cardrive --headless [--frames N] [--data-dir DIR]\n");
    return 2;
}
