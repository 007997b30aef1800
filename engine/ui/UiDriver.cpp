/*
 * Resolves a name to an object, works out the window pixel at the middle of its rect, and sends
 * pointer events there through the engine's input queue. Click, Clickable and ButtonsOnScreen
 * share one test, Refusal, whose empty result means go ahead, so their answers agree. The position
 * calls skip names and meet in Route, which pushes one event and has the EventSystem drain the
 * queue. Nothing is cached here between calls: each looks its objects up afresh.
 */
#include "engine/ui/UiDriver.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

void Why(std::string_view name, const std::string& reason) {
    Log::Info("ui", "UiDriver: \"" + std::string(name) + "\" " + reason);
}

bool NoSystem() {
    Log::Info("ui", "UiDriver: no EventSystem to route pointer input");
    return false;
}

}  // namespace

// The static instance wins and the engine is asked only when it is null. The result can still be
// null, which Refusal and Route both test for.
EventSystem* UiDriver::System() {
    if (EventSystem::Instance) return EventSystem::Instance;
    return Engine::Get().GetSystem<EventSystem>();
}

namespace {

// Keeps objects on their way out, and those under the asset scene handle, from shadowing a usable
// object of the same name.
bool Findable(const GameObject& go) {
    return !go.destroying() && go.sceneHandle() != Engine::kAssetScene;
}

GameObject* FindRoot(std::string_view name) {
    for (const auto& go : Engine::Get().objects())
        if (go->name == name && go->activeInHierarchy() && Findable(*go)) return go.get();
    // Nothing active matched. Whatever this finds may be inactive, which Refusal then reports as
    // hidden.
    return Engine::Get().FindObject(name);
}

// The first descendant of `parent` named `name`, depth first, among those active in the hierarchy
// when `active`, else among all.
GameObject* FindBelow(const GameObject& parent, std::string_view name, bool active) {
    for (Transform* child : parent.transform().GetChildren()) {
        GameObject& go = child->gameObject();
        // Skipping an inactive object drops its whole subtree too, which loses nothing: none of
        // its descendants can be active in the hierarchy.
        if (go.destroying() || (active && !go.activeInHierarchy())) continue;
        if (go.name == name) return &go;
        if (GameObject* below = FindBelow(go, name, active)) return below;
    }
    return nullptr;
}

}  // namespace

GameObject* UiDriver::Find(std::string_view objectName) {
    size_t slash = objectName.find('/');
    // Without a slash, `slash` is npos, so substr takes the whole name and the loop never runs.
    GameObject* found = FindRoot(objectName.substr(0, slash));
    while (found && slash != std::string_view::npos) {
        // For "CarsView/btnBack" the slash is at 8 and `begin` is 9; the next search gives npos,
        // so the segment runs to the end and the loop stops after this turn.
        const size_t begin = slash + 1;
        slash = objectName.find('/', begin);
        const std::string_view segment =
            objectName.substr(begin, slash == std::string_view::npos ? slash : slash - begin);
        GameObject* below = FindBelow(*found, segment, true);
        found = below ? below : FindBelow(*found, segment, false);
    }
    return found;
}

bool UiDriver::IsActive(std::string_view objectName) {
    const GameObject* go = Find(objectName);
    return go && go->activeInHierarchy();
}

// An empty result is ambiguous: a Text holding an empty string returns the same as a failure, but
// only failures log a line.
std::string UiDriver::TextOf(std::string_view objectName) {
    const GameObject* go = Find(objectName);
    if (!go) {
        Why(objectName, "not found");
        return {};
    }
    const Text* text = go->GetComponent<Text>();
    if (!text) text = go->GetComponentInChildren<Text>(true);
    if (!text) {
        Why(objectName, "has no Text");
        return {};
    }
    return text->text;
}

bool UiDriver::CentreOf(std::string_view objectName, Vector2& pixels) {
    const GameObject* go = Find(objectName);
    return go && CentreOf(*go, pixels);
}

bool UiDriver::CentreOf(const GameObject& go, Vector2& pixels) {
    const Canvas* canvas = Canvas::RootOf(go);
    if (!canvas) return false;
    Rect r = canvas->rect();
    // The canvas object itself keeps the canvas rect and needs no RectTransform; anything below it
    // must have one.
    if (&canvas->gameObject() != &go) {
        const RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) return false;
        r = rt->WorldRect();
    }
    // Written as a negated "greater than" so that a NaN size is refused as well. `pixels` is left
    // untouched on every false return.
    if (!(r.width > 0 && r.height > 0)) return false;
    pixels = canvas->CanvasToScreen(r.center());
    return true;
}

// The order of the tests matters: the null checks guard the calls below them, and `centre` has to
// be filled in before the window test and the raycast use it. Each reason is worded to follow the
// quoted name in the log.
std::string UiDriver::Refusal(EventSystem* es, GameObject* go, Vector2& centre) {
    if (!es) return "cannot be clicked: there is no EventSystem";
    if (!go) return "not found";
    if (!go->activeInHierarchy()) return "is hidden";
    if (!CentreOf(*go, centre)) return "has no rect of any size on a canvas";
    const ScreenState& window = Engine::Get().screen;
    // The far edges are exclusive: in a window 800 wide, x = 799.5 passes and x = 800 does not.
    if (centre.x < 0 || centre.y < 0 || centre.x >= window.width || centre.y >= window.height)
        return "is off the window";
    // A hit on a descendant, such as a button's label, counts as the button; a hit on its parent
    // does not.
    GameObject* hit = es->RaycastAt(centre);
    if (!hit || !hit->transform().IsChildOf(go->transform()))
        return hit ? "is covered by \"" + hit->name + "\"" : "takes no hits at its centre";
    return {};
}

bool UiDriver::Clickable(std::string_view objectName, std::string* why) {
    Vector2 centre;
    std::string refusal = Refusal(System(), Find(objectName), centre);
    if (why) *why = refusal;
    return refusal.empty();
}

bool UiDriver::Click(std::string_view objectName) {
    EventSystem* es = System();
    Vector2 centre;
    const std::string refusal = Refusal(es, Find(objectName), centre);
    if (!refusal.empty()) {
        Why(objectName, refusal);
        return false;
    }
    // Press and release are both queued before the drain, so one ProcessQueued call sees the
    // complete click.
    InputQueue& q = Engine::Get().input;
    q.PushPointer(PointerInput::Kind::Down, kPointerId, centre.x, centre.y);
    q.PushPointer(PointerInput::Kind::Up, kPointerId, centre.x, centre.y);
    es->ProcessQueued();
    return true;
}

std::vector<std::string> UiDriver::ButtonsOnScreen() {
    EventSystem* es = System();
    std::vector<GameObject*> buttons;
    for (const auto& go : Engine::Get().objects()) {
        if (!go->activeInHierarchy() || !Findable(*go)) continue;
        const Selectable* s = go->GetComponent<Selectable>();
        Vector2 centre;
        if (s && s->isActiveAndEnabled() && Refusal(es, go.get(), centre).empty())
            buttons.push_back(go.get());
    }
    // Naming needs a second pass because uniqueness is counted over the finished list of buttons.
    std::vector<std::string> names;
    for (GameObject* go : buttons) {
        const auto sameName = std::count_if(buttons.begin(), buttons.end(), [go](const GameObject* other) {
            return other->name == go->name;
        });
        // Being unique among the buttons is not enough: Find may still stop at a label or panel of
        // the same name.
        if (sameName == 1 && Find(go->name) == go) {
            names.push_back(go->name);
            continue;
        }
        // The screen root and the name; when that finds another object, the whole path below the canvas.
        std::vector<const GameObject*> chain;  // the button up to its screen root
        const Canvas* canvas = Canvas::RootOf(*go);
        for (const Transform* t = &go->transform();
             t && (!canvas || &t->gameObject() != &canvas->gameObject()); t = t->parent())
            chain.push_back(&t->gameObject());
        // With btnBack inside Bar inside CarsView, the chain is btnBack, Bar, CarsView, and this
        // gives "CarsView/btnBack". If that finds another object, the loop below builds
        // "CarsView/Bar/btnBack". A chain of two is already the full path, so it is not checked
        // again.
        std::string path = chain.size() > 1 ? chain.back()->name + "/" + go->name : go->name;
        if (chain.size() > 2 && Find(path) != go) {
            path = go->name;
            for (size_t up = 1; up < chain.size(); ++up) path = chain[up]->name + "/" + path;
        }
        names.push_back(path);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool UiDriver::Route(PointerInput::Kind kind, float x, float y, int pointerId) {
    EventSystem* es = System();
    if (!es) return NoSystem();
    // Asked before the event is routed, since handling it may move, hide or replace what is under
    // the point.
    const bool over = es->RaycastAt({x, y}) != nullptr ||
                      (ImmediateGui::Instance && ImmediateGui::Instance->AreaAt({x, y}));
    Engine::Get().input.PushPointer(kind, pointerId, x, y);
    es->ProcessQueued();
    return over;
}

bool UiDriver::PressAt(float x, float y, int pointerId) {
    return Route(PointerInput::Kind::Down, x, y, pointerId);
}
bool UiDriver::MoveTo(float x, float y, int pointerId) {
    return Route(PointerInput::Kind::Move, x, y, pointerId);
}
bool UiDriver::ReleaseAt(float x, float y, int pointerId) {
    return Route(PointerInput::Kind::Up, x, y, pointerId);
}
bool UiDriver::ClickAt(float x, float y, int pointerId) {
    // Tested here so that a missing EventSystem is logged once, not by both the press and the
    // release.
    if (!System()) return NoSystem();
    // The press decides the answer; the release may find something else there once the press has
    // been handled.
    const bool over = PressAt(x, y, pointerId);
    ReleaseAt(x, y, pointerId);
    return over;
}

}  // namespace engine
