/*
 * Builds one whole game process in the constructor and takes it apart in the destructor. Saved
 * data is installed first, then the engine's systems go in, then the content is registered. Window
 * mode adds an input back end, a sound device and a renderer with its widget and image helpers,
 * while the headless modes get a silent audio system in their place. The engine instance and the
 * saved data are global state, so a second process may start only after the first is destroyed.
 */
#include "app/GameProcess.h"

#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/Assert.h"
#include "engine/core/StaticReset.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowShortcuts.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiImages.h"
#include "game/core/ProcessScope.h"

GameProcess::GameProcess(const ProcessConfig& config) {
    CD_ASSERT(!engine::Engine::Instance, "a GameProcess already runs: end it before starting another");
    const bool windowed = config.mode == ProcessMode::Window;
    CD_ASSERT(!windowed || config.window,
              "ProcessConfig.window is not set: open the window before the process");

    world = std::make_unique<engine::Engine>();
    if (windowed) config.window->Resized();

    // The saved data comes before any system or scene, so start-up reads the player's record.
    const bool memory =
        config.inMemory || (config.mode == ProcessMode::HeadlessRace && config.dataDir.empty());
    // A HeadlessRace with a `dataDir` and no `inMemory` gets false here and opens that folder;
    // without the folder it gets true. Headless with an empty `dataDir` gets false and opens the
    // default folder.
    if (memory) {
        engine::PlayerPrefs::Install(engine::KeyValueStore::OpenInMemory());
    } else {
        // No data folder known at all (no XDG_DATA_HOME, HOME or passwd entry) opens in memory.
        engine::PlayerPrefs::Install(engine::KeyValueStore::OpenIn(
            config.dataDir.empty() ? engine::KeyValueStore::DefaultDataDir() : config.dataDir));
    }

    if (windowed) world->AddSystem(std::make_unique<engine::SdlInputBackend>());
    world->AddSystem(std::make_unique<engine::EventSystem>());
    world->AddSystem(std::make_unique<engine::PhysicsWorld>());
    // The immediate layer's pass runs in the render phase, before the renderer draws it.
    engine::ImmediateGui* gui = world->AddSystem(std::make_unique<engine::ImmediateGui>());
    if (windowed) {
        world->AddSystem(engine::AudioSystem::Create());
        images = std::make_unique<engine::UiImages>();
        widgets = std::make_unique<engine::UiDrawListBuilder>(*images);
        renderer = world->AddSystem(std::make_unique<engine::RenderSystem>(*config.window));
        // The callback reads `widgets` each time it is called and the renderer holds a pointer to
        // `images`, so both must outlive the renderer.
        renderer->SetWidgets([this](engine::UiDrawList& list) { widgets->Build(list); }, images.get());
        renderer->AddImmediateLayer([gui](engine::UiDrawList& list) { gui->Fill(list); }, gui);
        world->AddSystem(std::make_unique<engine::WindowShortcuts>(*config.window, *renderer));
    } else {
        world->AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullBackend>()));
    }

    // The null device hears nothing, so headless runs skip making the sounds' samples.
    content::RegisterContent(windowed);
}

bool GameProcess::storeInMemory() const {
    return !engine::PlayerPrefs::Store().persistent();
}

std::filesystem::path GameProcess::dataDir() const {
    return storeInMemory() ? std::filesystem::path() : engine::PlayerPrefs::Store().file().parent_path();
}

GameProcess::~GameProcess() {
    world->DestroyAllObjects();
    ProcessScope::Reset();
    engine::PlayerPrefs::Reset();
    // The engine owns the renderer, so it goes before the helpers the renderer uses, and `widgets`
    // goes before the `images` it was built on. They are reset by hand because the members' own
    // destruction would come only after the static resets below.
    world.reset();
    widgets.reset();
    images.reset();
    engine::StaticReset::RunAll();
}
