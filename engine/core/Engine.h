#pragma once
// The process scope of the engine: every object, the frame loop, time, the timed routines, scenes,
// resources, the random generator and the plugged-in systems. Tests create a fresh one per case.
//
// The frame, in this order (Frame(deltaSeconds)):
//   1. input events (systems' OnInput);
//   2. pending Start calls;
//   3. as many fixed steps as the scaled time owes, 0.02 s of game time each, at most 8 per frame
//      (the excess is dropped); each step: every FixedUpdate, then each system's OnFixedStep (one
//      physics pass, then the trigger and contact callbacks it found);
//   4. pending Start calls of objects created since; every Update;
//   5. timed routines;
//   6. every LateUpdate;
//   7. rendering (systems' OnRender: first the immediate interface pass, every OnGUI, when an
//      ImmediateGui system is added, then the renderer), then WaitEndOfFrame routines;
//   8. deferred work: destroyed objects go, then a requested scene load happens; systems' OnFrameEnd.
// Time scale 0 (or the host's pause, Time::SetHostPaused) stops fixed steps, game time and timed routines;
// widgets keep taking input.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

class Behaviour;

class Engine {
public:
    static constexpr int kAssetScene = -1;  // scene handle of template prototypes

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance;
    static Engine& Get();

    // One frame of `deltaSeconds` of real time.
    void Frame(float deltaSeconds);
    // Loads a scene at once, outside the frame (start-up, tests).
    bool LoadSceneNow(std::string_view name);
    bool LoadSceneNow(int buildIndex);

    // Plugged-in systems, called in the order added.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Deferred construction: while a build scope is open, new behaviours wait to be awoken until
    // the outermost scope closes, so a scene or template is wired before any Awake runs.
    void BeginBuild();
    void EndBuild();

    // Lookups for tools and tests; game code holds references instead of searching.
    GameObject* FindObject(std::string_view name) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return allObjects; }
    int behaviourCount() const { return static_cast<int>(behaviours.size()); }
    // Every behaviour in the order FixedUpdate, Update and LateUpdate call them: the order they were
    // added to their objects, for the life of the process (enabling or activating never moves one).
    const std::vector<Behaviour*>& behaviourOrder() const { return behaviours; }

    // Frees destroyed objects now (scene unload and tests).
    void FlushDestroyed();
    // Destroys and frees every object, templates and survivors of loads included, with their
    // OnDestroy calls; the systems stay (the process's teardown, outside any frame).
    void DestroyAllObjects();

    TimeState time;
    ScreenState screen;
    Rng random;
    Resources::Registry resources;
    RoutineScheduler routines;
    InputQueue input;
    std::function<WallClock::TimePoint()> wallClock;  // empty: the system clock
    bool quitRequested = false;                       // Application::Quit was called; the main loop ends

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class Template;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };

    GameObject* NewObject(std::string name);
    void ComponentAdded(Component& c);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void MarkDestroy(GameObject& go);
    void MarkDestroy(Component& c);
    void RunStarts();
    void RunFixedStep();
    void FreeObject(GameObject& go);
    void ApplySceneLoad(int buildIndex);
    int FindScene(std::string_view name) const;

    std::vector<std::unique_ptr<GameObject>> allObjects;
    std::vector<Behaviour*> behaviours;
    std::vector<Component*> awaitingAwake;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<SceneEntry> scenes;
    Scene active;
    int pendingLoad = -1;
    int nextSceneHandle = 1;
    int buildDepth = 0;
    int unstarted = 0;
    int creationScene = 0;  // scene handle given to new root objects
};

// Opens a build scope for its lifetime (see Engine::BeginBuild).
class BuildScope {
public:
    BuildScope() { Engine::Get().BeginBuild(); }
    ~BuildScope() { Engine::Get().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
