#include "engine/ui/UiDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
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

EventSystem* UiDriver::System() {
    if (EventSystem::Instance) return EventSystem::Instance;
    return Engine::Get().GetSystem<EventSystem>();
}

GameObject* UiDriver::Find(std::string_view objectName) {
    for (const auto& go : Engine::Get().objects())
        if (go->name == objectName && go->activeInHierarchy() && !go->destroying() &&
            go->sceneHandle() != Engine::kAssetScene)
            return go.get();
    return Engine::Get().FindObject(objectName);
}

bool UiDriver::IsActive(std::string_view objectName) {
    const GameObject* go = Find(objectName);
    return go && go->activeInHierarchy();
}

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
    if (!go) return false;
    const Canvas* canvas = Canvas::RootOf(*go);
    if (!canvas) return false;
    Rect r = canvas->rect();
    if (&canvas->gameObject() != go) {
        const RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) return false;
        r = rt->WorldRect();
    }
    if (!(r.width > 0 && r.height > 0)) return false;
    pixels = canvas->CanvasToScreen(r.center());
    return true;
}

bool UiDriver::Click(std::string_view objectName) {
    EventSystem* es = System();
    if (!es) {
        Why(objectName, "cannot be clicked: there is no EventSystem");
        return false;
    }
    GameObject* go = Find(objectName);
    if (!go) {
        Why(objectName, "not found");
        return false;
    }
    if (!go->activeInHierarchy()) {
        Why(objectName, "is hidden");
        return false;
    }
    Vector2 centre;
    if (!CentreOf(objectName, centre)) {
        Why(objectName, "has no rect of any size on a canvas");
        return false;
    }
    const ScreenState& window = Engine::Get().screen;
    if (centre.x < 0 || centre.y < 0 || centre.x >= window.width || centre.y >= window.height) {
        Why(objectName, "is off the window");
        return false;
    }
    GameObject* hit = es->RaycastAt(centre);
    if (!hit || !hit->transform().IsChildOf(go->transform())) {
        Why(objectName, hit ? "is covered by \"" + hit->name + "\"" : "takes no hits at its centre");
        return false;
    }
    InputQueue& q = Engine::Get().input;
    q.PushPointer(PointerInput::Kind::Down, kPointerId, centre.x, centre.y);
    q.PushPointer(PointerInput::Kind::Up, kPointerId, centre.x, centre.y);
    es->ProcessQueued();
    return true;
}

bool UiDriver::Route(PointerInput::Kind kind, float x, float y, int pointerId) {
    EventSystem* es = System();
    if (!es) return NoSystem();
    const bool over = es->RaycastAt({x, y}) != nullptr;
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
    if (!System()) return NoSystem();
    const bool over = PressAt(x, y, pointerId);
    ReleaseAt(x, y, pointerId);
    return over;
}

}  // namespace engine
