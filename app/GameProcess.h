#pragma once
// One process of the game: the engine with its systems in the written order, the saved data, the
// game's content, and the teardown in reverse. The game, the headless runners, the tests and the
// benches all build their world through it, so the list below exists once.
//
// Systems, in the order they run each frame:
//   Window:               SDL input (the one event pump) -> widgets -> physics -> sound device ->
//                         renderer -> window shortcuts
//   Headless, HeadlessRace: widgets -> physics -> silent sound (the null device and silent clips of
//                         the sounds' lengths: sounds still end when they would)
// The input back end comes ahead of the widgets so a press is routed in the frame it arrives.
//
// Saved data: Window and Headless open the player's data folder (or `dataDir`); HeadlessRace runs on
// a fresh in-memory store unless `dataDir` is given; `inMemory` forces memory in any mode.
//
// Teardown (the destructor), in this order: every object (their OnDestroy still sees the managers),
// the managers, the saved data (closing the store retries what it could not write), the engine's
// systems, then every registered static reset (engine/core/StaticReset.h), so a next process in the
// same program starts clean. One process at a time.

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class RenderSystem;
class UiDrawListBuilder;
class UiImages;
class Window;
}  // namespace engine

enum class ProcessMode {
    Window,        // the game in a window
    Headless,      // no window, the player's saved data
    HeadlessRace,  // no window, saved data in memory: runners, tests and benches
};

struct ProcessConfig {
    ProcessMode mode;
    engine::Window* window = nullptr;  // Window mode: the window to draw into; it outlives the process
    std::filesystem::path dataDir;     // empty: the mode's default (see above)
    bool inMemory = false;             // saved data in memory whatever the mode (windowed tests)

    explicit ProcessConfig(ProcessMode m) : mode(m) {}
    ProcessConfig& DrawInto(engine::Window& w) {
        window = &w;
        return *this;
    }
    ProcessConfig& SavedIn(std::filesystem::path dir) {
        dataDir = std::move(dir);
        return *this;
    }
    ProcessConfig& SavedInMemory() {
        inMemory = true;
        return *this;
    }
};

class GameProcess {
public:
    explicit GameProcess(const ProcessConfig& config);
    explicit GameProcess(ProcessMode mode) : GameProcess(ProcessConfig(mode)) {}
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    engine::Engine& engine() { return *world; }
    // The renderer in Window mode, else null.
    engine::RenderSystem* render() const { return renderer; }
    // Where the saved data lives, as the store that opened says (a folder that could not be used
    // leaves it in memory); empty when it is in memory.
    std::filesystem::path dataDir() const;
    bool storeInMemory() const;

private:
    std::unique_ptr<engine::UiImages> images;
    std::unique_ptr<engine::UiDrawListBuilder> widgets;
    std::unique_ptr<engine::Engine> world;
    engine::RenderSystem* renderer = nullptr;
};
