#pragma once
// Drives widgets the way a player would, for tests and tools: by object name or by window position.
//
// Contract:
// - Every press goes through the input queue and the EventSystem's own hit test, so a widget covered
//   by another, hidden, or of no size cannot be clicked. The input is routed at once (the queue is
//   drained by EventSystem::ProcessQueued before the call returns, with anything already waiting
//   routed first); frame-deferred effects of the click (destroys, scene loads) still wait for
//   the next frame's end.
// - Objects are looked up by name: the first one active in the hierarchy, else the first of that
//   name (which then reads as hidden). A name with slashes is a path, "Parent/Name": the object
//   found for "Parent" as above, then its first descendant (depth first) named "Name" that is active
//   in the hierarchy, else its first descendant of that name; each further segment looks below the
//   last. Screens share field names ("btnBack"), so "CarsView/btnBack" picks one screen's button.
// - A call that cannot act returns false (or an empty string) and logs why under "ui" at Info
//   level: a test reads the reason in the log, and a missing widget is not a game error.
// - Positions are window pixels, origin top-left. The default pointer is finger 0.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InputQueue.h"
#include "engine/core/Vector3.h"

namespace engine {

class EventSystem;
class GameObject;

class UiDriver {
public:
    UiDriver() = delete;
    static constexpr int kPointerId = 0;

    // By name.
    // Clicks the centre of the named widget. False when it is missing, hidden, of no size, outside a
    // canvas, off the window, or something else takes the hit there (the hit must be the widget or
    // inside it).
    static bool Click(std::string_view objectName);
    // The named object's Text, else the first Text under it (a button's label); empty when none.
    static std::string TextOf(std::string_view objectName);
    // An object of that name is active in the hierarchy.
    static bool IsActive(std::string_view objectName);
    // The object Click would use, or null.
    static GameObject* Find(std::string_view objectName);
    // The centre of the named widget in window pixels; false when it has no rect on a canvas.
    static bool CentreOf(std::string_view objectName, Vector2& pixels);
    // Whether Click would act on the named widget now; when not, `why` (if given) gets the reason
    // Click would log ("not found", "is covered by \"Dim\""). Logs nothing and routes nothing.
    static bool Clickable(std::string_view objectName, std::string* why = nullptr);
    // The names of every button on screen (an active, enabled Selectable that Click would act on),
    // sorted. A name that is not unique among them, or that would find another object, is given as
    // a path from its screen root (the object directly under its root canvas): "CarsView/btnBack".
    static std::vector<std::string> ButtonsOnScreen();

    // By position. Each returns whether a hittable widget or a press area of the immediate layer
    // (engine/ui/GUI.h) was under the point (false, and nothing routed, when there is no EventSystem).
    static bool PressAt(float x, float y, int pointerId = kPointerId);
    static bool MoveTo(float x, float y, int pointerId = kPointerId);
    static bool ReleaseAt(float x, float y, int pointerId = kPointerId);
    static bool ClickAt(float x, float y, int pointerId = kPointerId);

private:
    static EventSystem* System();
    // Why Click cannot act on `go` (found as `objectName`), or empty when it can; `centre` gets the
    // point it would press.
    static std::string Refusal(EventSystem* es, GameObject* go, Vector2& centre);
    static bool CentreOf(const GameObject& go, Vector2& pixels);
    static bool Route(PointerInput::Kind kind, float x, float y, int pointerId);
};

}  // namespace engine
