/*
 * Runs the game's frame, and decides when objects and behaviours are awoken, started, disabled and
 * freed. New components register in `behaviours` and are activated at once or, while a build scope
 * is open, queued in `awaitingAwake` until the outermost scope closes. Destroying only marks and
 * queues, and scene requests only store an index; both take effect near the end of Frame, where
 * FlushDestroyed runs callbacks and then frees memory. The list walks rely on this: entries are
 * appended while callbacks run, and removed in the flush. The remaining functions are mostly thin
 * access to the state of the current Engine, which has to exist before nearly all of them are
 * called.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {

Engine* Engine::Instance = nullptr;

Engine& Engine::Get() {
    CD_ASSERT(Instance,
              "there is no engine: start a GameProcess (or an engine::Engine in engine tests) first");
    return *Instance;
}

// Handles start at 1, so objects made before any scene load belong to an unnamed first scene with
// handle 1; the first load then gets 2.
Engine::Engine() {
    Instance = this;
    active.handle = nextSceneHandle++;
    creationScene = active.handle;
}

Engine::~Engine() {
    // Objects go first, with their callbacks, while the systems they unregister from still exist.
    DestroyAllObjects();
    // Instance is still set here because OnDestroy callbacks and system destructors may call
    // Engine::Get().
    systems.clear();
    if (Instance == this) Instance = nullptr;
}

void Engine::DestroyAllObjects() {
    // Roots are enough, since MarkDestroy walks down to the children. Marking leaves allObjects
    // unchanged, so this loop may run over it.
    for (auto& go : allObjects)
        if (!go->transform().parent()) MarkDestroy(*go);
    FlushDestroyed();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(float deltaSeconds) {
    deltaSeconds = std::max(0.0f, deltaSeconds);
    ++time.frameCount;
    time.unscaledDeltaTime = deltaSeconds;
    time.unscaledTime += deltaSeconds;
    const float scale = time.hostPaused ? 0.0f : time.timeScale;
    // Game time is capped at what the allowed steps can cover. With steps of 0.02 s and at most 8,
    // a 0.5 s frame at scale 1 advances game time by 0.16 s, while unscaledTime still gains the
    // full 0.5 s.
    float scaled = std::min(deltaSeconds * scale, time.fixedDeltaTime * time.maxStepsPerFrame);
    time.deltaTime = scaled;
    time.time += scaled;

    // 1. Input events.
    for (auto& s : systems) s->OnInput();

    // 2-3. Fixed steps owed by the scaled time.
    RunStarts();
    time.accumulator += scaled;
    int steps = 0;
    const double step = time.fixedDeltaTime;
    // The remainder carries over: with 0.02 s steps, a 0.05 s frame runs two steps and keeps 0.01,
    // so the next 0.05 s frame runs three. The small tolerance keeps rounding from delaying a step
    // that is due, and the clamp after the loop removes the tiny negative rest it can leave.
    while (time.accumulator + 1e-9 >= step && steps < time.maxStepsPerFrame) {
        RunFixedStep();
        time.accumulator -= step;
        ++steps;
    }
    if (time.accumulator < 0) time.accumulator = 0;

    // 4. Update.
    RunStarts();
    // The count is fixed before the walk, so behaviours added by an Update wait for the next
    // frame. Indexing is needed because adding one may reallocate the vector.
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        // Checked at the moment of the call: an earlier Update may have disabled this behaviour,
        // or enabled one whose Start has not run yet.
        if (b->live && b->started) b->Update();
    }

    // 5. Timed routines.
    if (scale > 0) routines.Resume(false);

    // 6. LateUpdate.
    const size_t m = behaviours.size();
    for (size_t i = 0; i < m; ++i) {
        Behaviour* b = behaviours[i];
        if (b->live && b->started) b->LateUpdate();
    }

    // 7. Rendering, then the routines that wait for the end of the frame.
    for (auto& s : systems) s->OnRender();
    if (scale > 0) routines.Resume(true);

    // 8. Deferred work.
    FlushDestroyed();
    if (pendingLoad >= 0) {
        int index = pendingLoad;
        // Cleared before loading, so a LoadScene call made by the builder or by an Awake is kept
        // for the end of the next frame instead of being wiped.
        pendingLoad = -1;
        ApplySceneLoad(index);
    }
    for (auto& s : systems) s->OnFrameEnd();
}

void Engine::RunFixedStep() {
    RunStarts();
    // While this is set, Time::deltaTime and Time::time answer with the fixed step and fixed
    // clock, also inside the systems' callbacks. Start calls run before it and see the frame's
    // values.
    time.inFixedStep = true;
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b->live && b->started) b->FixedUpdate();
    }
    for (auto& s : systems) s->OnFixedStep(time.fixedDeltaTime);
    // Advanced after the systems have run, so everything within one step reads the same fixed
    // time.
    time.fixedTime += time.fixedDeltaTime;
    time.inFixedStep = false;
}

void Engine::RunStarts() {
    // `unstarted` counts live behaviours still owed their Start, so frames without one skip this
    // walk; behaviours that never go live (template prototypes, disabled ones) are not owed one yet.
    // Start may create behaviours that need their own Start in the same pass.
    while (unstarted > 0) {
        bool any = false;
        // The size is read anew each round, so behaviours appended by a Start are reached in this
        // walk. One that goes live earlier in the list is caught by the outer loop's next pass.
        for (size_t i = 0; i < behaviours.size(); ++i) {
            Behaviour* b = behaviours[i];
            if (b->live && !b->started) {
                // Flag and count change before the call: if Start disables its own behaviour,
                // SetLive sees it as started and leaves the count alone.
                b->started = true;
                --unstarted;
                any = true;
                b->Start();
            }
        }
        // Ends the loop when a full walk found nobody to start, which would otherwise repeat for
        // ever.
        if (!any) break;
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* Engine::NewObject(std::string name) {
    // The list holds pointers to separately allocated objects, so the returned address stays valid
    // when the list grows.
    allObjects.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), creationScene)));
    return allObjects.back().get();
}

void Engine::BeginBuild() {
    ++buildDepth;
}

void Engine::EndBuild() {
    CD_ASSERT(buildDepth > 0, "EndBuild without BeginBuild: open builds with engine::BuildScope");
    // Inner scopes only lower the depth. When the outermost closes, the depth is already 0, so
    // components an Awake adds outside a scope are activated immediately.
    if (--buildDepth > 0) return;
    // An Awake run from here may open and close a scope of its own (Instantiate): that inner close
    // must awake only what its scope queued, or the rest of this batch (the caller itself included)
    // would be enabled before the caller's Awake returned.
    while (!awaitingAwake.empty()) {
        std::vector<Component*> batch;
        batch.swap(awaitingAwake);
        // Activity is checked again because an earlier Awake in the batch may have destroyed or
        // deactivated this object. A component queued twice, by being switched off and on during
        // the build, does no harm: the second activation finds it awoken and live.
        for (Component* c : batch)
            if (!c->destroying() && c->gameObject().activeInHierarchy()) ActivateComponent(*c);
    }
}

void Engine::ComponentAdded(Component& c) {
    // Registered even when the object is inactive, which fixes the call order by time of
    // attachment. Activation is then left to RefreshActive when the object becomes active.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours.push_back(b);
    if (!c.gameObject().activeInHierarchy()) return;
    if (buildDepth > 0)
        awaitingAwake.push_back(&c);
    else
        ActivateComponent(c);
}

// Behaviours track their state through Activate; other components use componentLive, so each
// change of state notifies them once.
void Engine::ActivateComponent(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->Activate();
        return;
    }
    if (c.componentLive) return;
    c.componentLive = true;
    c.OnComponentActivated();
}

void Engine::DeactivateComponent(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->Deactivate();
        return;
    }
    if (!c.componentLive) return;
    c.componentLive = false;
    c.OnComponentDeactivated();
}

// Marks the whole subtree but queues just its root. The objects stay live until the flush, so they
// can still receive callbacks during the rest of the frame.
void Engine::MarkDestroy(GameObject& go) {
    if (go.markedForDestroy) return;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->markedForDestroy = true;
        for (auto& c : g->parts) c->markedForDestroy = true;
        for (Transform* child : g->transform().GetChildren()) stack.push_back(&child->gameObject());
    }
    destroyQueue.push_back(&go);
}

// Repeats until both queues are empty, because OnDisable and OnDestroy may destroy further objects
// or components.
void Engine::FlushDestroyed() {
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        // Taking the queue away first lets callbacks add to it without disturbing this loop; what
        // they add is handled in a later pass.
        comps.swap(componentDestroyQueue);
        for (Component* c : comps) {
            GameObject& owner = c->gameObject();
            if (owner.markedForDestroy) continue;  // goes with its object below
            DeactivateComponent(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->awoken) b->OnDestroy();
                routines.StopAll(*b);
                std::erase(behaviours, b);
            }
            std::erase(awaitingAwake, c);
            // This frees the component, so the raw pointers in the other lists have to be erased
            // before it.
            std::erase_if(owner.parts, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        // Callbacks may destroy more objects: every destroyed tree gets its callbacks before any
        // object is freed, so no queued pointer outlives its object.
        bool any = false;
        while (!destroyQueue.empty()) {
            any = true;
            std::vector<GameObject*> roots;
            roots.swap(destroyQueue);
            for (GameObject* root : roots) {
                // Callbacks first, over the whole tree: disabling, then destroying. What was attached
                // to the tree after Destroy goes with it.
                std::vector<GameObject*> tree{root};
                // The tree grows while it is walked, parents before their children, until every
                // descendant is listed.
                for (size_t i = 0; i < tree.size(); ++i)
                    for (Transform* child : tree[i]->transform().GetChildren())
                        tree.push_back(&child->gameObject());
                for (GameObject* g : tree) {
                    g->markedForDestroy = true;
                    for (auto& c : g->parts) c->markedForDestroy = true;
                }
                // Every object in the tree is disabled before the first OnDestroy runs, so a
                // behaviour's OnDestroy finds its whole tree already inactive.
                for (GameObject* g : tree) {
                    if (!g->hierarchyActive) continue;
                    g->hierarchyActive = false;
                    for (auto& c : g->parts) DeactivateComponent(*c);
                }
                for (GameObject* g : tree)
                    for (auto& c : g->parts)
                        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                            if (b->awoken) b->OnDestroy();
                            routines.StopAll(*b);
                        }
                // Unhooks the root so that a surviving parent keeps no pointer to an object about
                // to be freed.
                if (Transform* p = root->transform().parent()) p->DetachChild(&root->transform());
                root->transform().parentTransform = nullptr;
            }
        }
        if (!any) continue;
        // Judged by the owner: a component destroyed on its own during the callbacks above (its
        // object staying) is still queued and goes in the next pass.
        auto ownerGoes = [](const Component* c) { return c->owner->markedForDestroy; };
        // The raw pointer lists are cleaned before allObjects, since the test reads each
        // component's owner, which the last erase frees.
        std::erase_if(behaviours, ownerGoes);
        std::erase_if(awaitingAwake, ownerGoes);
        std::erase_if(componentDestroyQueue, ownerGoes);
        std::erase_if(allObjects, [](const std::unique_ptr<GameObject>& g) { return g->markedForDestroy; });
    }
}

// Finds inactive objects too and returns the earliest created match; FindObjectsWithTag accepts
// only objects active in the hierarchy. Both leave out destroyed objects and template prototypes.
GameObject* Engine::FindObject(std::string_view name) const {
    for (auto& go : allObjects)
        if (!go->markedForDestroy && go->scene != kAssetScene && go->name == name) return go.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& go : allObjects)
        if (!go->markedForDestroy && go->scene != kAssetScene && go->hierarchyActive && go->tag == tag)
            out.push_back(go.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

int Engine::FindScene(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::ApplySceneLoad(int buildIndex) {
    for (auto& go : allObjects)
        if (!go->transform().parent() && !go->persistent && go->scene != kAssetScene) MarkDestroy(*go);
    // The old scene is gone before the new one is built. Its OnDestroy calls still see the old
    // scene as active.
    FlushDestroyed();
    // Each load gets a new handle, even when the same scene is loaded again.
    active = Scene{scenes[static_cast<size_t>(buildIndex)].name, buildIndex, nextSceneHandle++};
    creationScene = active.handle;
    auto builder = scenes[static_cast<size_t>(buildIndex)].builder;  // the builder may register scenes
    // Closes when the function returns, so by default the Awakes run once the scene is fully built
    // and GetActiveScene already names it.
    BuildScope scope;
    if (builder) builder();
}

bool Engine::LoadSceneNow(std::string_view name) {
    int index = FindScene(name);
    if (index < 0) {
        Log::Error("core", "no scene named \"" + std::string(name) + "\" is registered");
        return false;
    }
    ApplySceneLoad(index);
    return true;
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Log::Error("core", "no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    ApplySceneLoad(buildIndex);
    return true;
}

int SceneManager::Register(std::string name, Builder builder) {
    Engine& e = Engine::Get();
    int existing = e.FindScene(name);
    if (existing >= 0) {
        // Registering a known name swaps the builder and keeps the index, so build indices already
        // handed out stay valid.
        e.scenes[static_cast<size_t>(existing)].builder = std::move(builder);
        return existing;
    }
    e.scenes.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(e.scenes.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Get().scenes.size());
}

void SceneManager::LoadScene(std::string_view name) {
    Engine& e = Engine::Get();
    int index = e.FindScene(name);
    if (index < 0) {
        Log::Error("core", "cannot load scene \"" + std::string(name) + "\": it is not registered");
        return;
    }
    // A later valid request in the same frame replaces this one; a failed lookup leaves the
    // earlier request in place.
    e.pendingLoad = index;
}

void SceneManager::LoadScene(int buildIndex) {
    Engine& e = Engine::Get();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(e.scenes.size())) {
        Log::Error("core", "cannot load scene with build index " + std::to_string(buildIndex));
        return;
    }
    e.pendingLoad = buildIndex;
}

Scene SceneManager::GetActiveScene() {
    return Engine::Get().active;
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string objectName, int sceneId) : name(std::move(objectName)), scene(sceneId) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Engine::Get().NewObject(std::move(name));
    if (parent) {
        // A child joins its parent's scene, which may differ from the one new roots are given.
        go->scene = parent->gameObject().scene;
        go->transform().SetParent(parent, false);
    }
    return go;
}

void GameObject::AttachComponent(Component* c) {
    Engine::Get().ComponentAdded(*c);
}

bool GameObject::survivesLoads() const {
    // Only the root's flag counts, so moving an object under another root can change the answer.
    return const_cast<Transform&>(xform).root().gameObject().persistent;
}

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    HierarchyChanged();
}

void GameObject::HierarchyChanged() {
    Transform* p = xform.parent();
    // A root is treated as if it had an active parent, so its own flag alone decides.
    RefreshActive(p ? p->gameObject().hierarchyActive : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // A destroyed object that is already inactive cannot be woken again, but one still active may
    // be switched off before the flush.
    if (markedForDestroy && !hierarchyActive) return;
    bool now = selfActive && parentActive;
    // Without a change the subtree needs no visit. When a parent is switched off and on, children
    // with their own flag set follow it, and a child switched off itself stays off.
    if (now == hierarchyActive) return;
    hierarchyActive = now;
    Engine& e = Engine::Get();
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < parts.size(); ++i) {
        Component& c = *parts[i];
        if (c.destroying()) continue;
        if (now) {
            // Only activation waits for the build scope; deactivation always takes effect
            // immediately.
            if (e.buildDepth > 0)
                e.awaitingAwake.push_back(&c);
            else
                e.ActivateComponent(c);
        } else {
            e.DeactivateComponent(c);
        }
    }
    // Children come after this object's own components and receive its current state, which a
    // callback above may have changed.
    for (size_t i = 0; i < xform.children.size(); ++i)
        xform.children[i]->gameObject().RefreshActive(hierarchyActive);
}

void Destroy(GameObject* object) {
    if (object) Engine::Get().MarkDestroy(*object);
}

void Destroy(Component* component) {
    if (component) Engine::Get().MarkDestroy(*component);
}

// The component stays attached and live until FlushDestroyed; the mark keeps it from being queued
// twice or activated again.
void Engine::MarkDestroy(Component& c) {
    if (c.markedForDestroy) return;
    c.markedForDestroy = true;
    componentDestroyQueue.push_back(&c);
}

void DontDestroyOnLoad(GameObject* object) {
    // The flag is set on the root, so passing a child keeps its entire tree through scene loads.
    if (object) object->transform().root().gameObject().persistent = true;
}

Transform& Component::transform() const {
    return owner->transform();
}

// ---------------------------------------------------------------------------------------------
// Behaviour

void Behaviour::Activate() {
    if (!awoken) {
        // Set before the call so that a nested activation cannot run Awake twice. A disabled
        // behaviour on an active object is awoken as well; just OnEnable is held back.
        awoken = true;
        Awake();
    }
    // Checked after Awake, which may have disabled, deactivated or destroyed the object. It may
    // also have gone live through SetEnabled, and then OnEnable has already run.
    if (enabledFlag && !live && gameObject().activeInHierarchy() && !destroying()) {
        SetLive(true);
        OnEnable();
    }
}

void Behaviour::SetLive(bool value) {
    live = value;
    // Keeps the count RunStarts relies on. Callers must call this only on a real change: going
    // live before Start adds 1, and being disabled before Start takes it back.
    if (!started) Engine::Get().unstarted += value ? 1 : -1;
}

void Behaviour::Deactivate() {
    if (live) {
        SetLive(false);
        OnDisable();
    }
    // Done even when the behaviour was not live, because SetEnabled(false) leaves its routines
    // running.
    Engine::Get().routines.StopAll(*this);
}

void Behaviour::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    // Before Awake only the flag is stored; Activate reads it later.
    if (!awoken) return;
    if (value && !live && gameObject().activeInHierarchy()) {
        SetLive(true);
        OnEnable();
    } else if (!value && live) {
        SetLive(false);
        OnDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    // Depends on the object, not on `enabled`, so a disabled behaviour may still start routines. A
    // refusal returns an empty handle.
    if (!gameObject().activeInHierarchy() || destroying()) {
        Log::Warning("core",
                     "timed routine \"" + name + "\" not started: \"" + gameObject().name + "\" is inactive");
        return {};
    }
    return Engine::Get().routines.Start(*this, std::move(routine), std::move(name));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine::Get().routines.Stop(handle);
}
void Behaviour::StopCoroutine(const std::string& name) {
    Engine::Get().routines.Stop(*this, name);
}
void Behaviour::StopAllCoroutines() {
    Engine::Get().routines.StopAll(*this);
}
bool Behaviour::IsRoutineRunning(const std::string& name) const {
    return Engine::Get().routines.IsRunning(*this, name);
}

// ---------------------------------------------------------------------------------------------
// Templates

Template::~Template() {
    // A template can outlive the engine; Destroy would then have no engine to queue the prototype
    // in.
    if (GameObject* p = proto.get(); p && Engine::Instance) Destroy(p);
}

// Built on first use and kept in `proto` for later calls.
GameObject& Template::prototype() const {
    if (GameObject* p = proto.get()) return *p;
    Engine& e = Engine::Get();
    int saved = e.creationScene;
    // Roots the builder creates also get the asset scene, which keeps them out of lookups and
    // scene loads.
    e.creationScene = Engine::kAssetScene;
    GameObject* root = e.NewObject(name);
    root->selfActive = false;
    // Set directly, before the builder runs: ComponentAdded then sees an inactive object and
    // queues nothing, so the root's behaviours are not awoken.
    root->hierarchyActive = false;
    root->persistent = true;
    {
        BuildScope scope;
        if (build) build(*root);
    }
    e.creationScene = saved;
    proto = root;
    return *root;
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Holds back the Awakes until the position and rotation below are set. If the caller has a
    // scope open, they wait for that one to close.
    BuildScope scope;
    GameObject* root = GameObject::Create(t.name + "(Clone)", parent);
    // The builder runs again for each instance; the prototype is not copied.
    if (t.builder()) t.builder()(*root);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    return root;
}

// Leaves the root where the builder placed it, unlike the overload that sets position and
// rotation.
GameObject* Instantiate(const Template& t, Transform* parent) {
    BuildScope scope;
    GameObject* root = GameObject::Create(t.name + "(Clone)", parent);
    if (t.builder()) t.builder()(*root);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Time, screen, wall clock

double detail::GameTime() {
    // Reads the frame's game time even during a fixed step, where Time::time would give the fixed
    // clock.
    return Engine::Get().time.time;
}
int detail::FrameCount() {
    return Engine::Get().time.frameCount;
}

float Time::deltaTime() {
    auto& t = Engine::Get().time;
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time.unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().time.fixedDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().time.timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Get().time.timeScale = std::max(0.0f, scale);
}
void Time::SetHostPaused(bool paused) {
    // Kept apart from timeScale, so the game's own scale is unchanged when the host resumes.
    Engine::Get().time.hostPaused = paused;
}
bool Time::hostPaused() {
    return Engine::Get().time.hostPaused;
}
float Time::time() {
    auto& t = Engine::Get().time;
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().time.unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(Engine::Get().time.fixedTime);
}
int Time::frameCount() {
    return Engine::Get().time.frameCount;
}

int Screen::sleepTimeout() {
    return Engine::Get().screen.sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    Engine::Get().screen.sleepTimeout = value;
}
int Screen::width() {
    return Engine::Get().screen.width;
}
int Screen::height() {
    return Engine::Get().screen.height;
}
void Screen::SetSize(int w, int h) {
    // Both sides stay at least 1, so a 0 by 0 size is stored as 1 by 1 and a width to height ratio
    // never divides by zero.
    Engine::Get().screen.width = std::max(1, w);
    Engine::Get().screen.height = std::max(1, h);
}

WallClock::TimePoint WallClock::Now() {
    // Works without an engine by falling back to the system clock, whereas Set needs one, as the
    // replacement clock is stored in it.
    if (Engine::Instance && Engine::Instance->wallClock) return Engine::Instance->wallClock();
    return std::chrono::system_clock::now();
}
void WallClock::Set(std::function<TimePoint()> clock) {
    Engine::Get().wallClock = std::move(clock);
}

}  // namespace engine
