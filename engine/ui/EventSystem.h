#pragma once
// Routes pointer input to widgets: each frame's input phase drains Engine::input.pointer and calls
// the pointer callbacks of the behaviours on the widget under the pointer.
//
// Contract:
// - Hit test: the topmost live Graphic with raycastTarget whose rect (see RectTransform) holds the
//   point. Topmost is the highest canvas sortOrder, then the latest in depth-first order (a child
//   above its parent, a later sibling above an earlier one and all its children). Objects inactive
//   in the hierarchy or being destroyed are never hit; nor is anything outside a canvas.
// - Bubbling: the events for a hit go to the hit object, or when it has no active enabled behaviour
//   to its nearest ancestor that has one (the receiver). Every active enabled behaviour on the
//   receiver gets the callback, in component order. A hit with no receiver still blocks what is
//   under it.
// - Down: enter (when the receiver differs from the one hovered), OnPointerDown, then OnSelect when
//   the selection changes to it. Up: OnPointerUp on the receiver that took the press, then
//   OnPointerClick on it when the release hit that object or one of its descendants. Move while
//   down: OnDrag to the receiver that took the press, when the pointer moved. Every Down, Move and
//   Up updates the hover: exit on the old receiver, enter on the new one. Every frame, after the input,
//   OnUpdateSelected goes to the selection.
// - Pointer ids below 0 are mice: they hover without being down and keep hovering after release.
//   Ids 0 and up are fingers: they exist from Down to Up, so they enter on Down and exit on Up; a
//   finger's Move or Up with no Down (a touch begun before this system existed) is ignored.
// - Events carry positions in canvas units of the receiver's canvas (see PointerEventData).
// - Input is routed every frame whatever the time scale. Each input goes first to the immediate
//   layer (ImmediateGui::TakePointer): a press it takes, with its moves and release, reaches no widget.
// - Callbacks may create, destroy, deactivate and push more input: input pushed during routing is
//   routed by the next drain (the next frame, or a ProcessQueued call). Bad input (a non-finite
//   position, a second Down for a pointer that is down) is logged under "ui"; a non-finite one is
//   dropped, a second Down first releases the old press without a click.
// Main thread only.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Object.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Vector3.h"

namespace engine {

class Behaviour;
class GameObject;

class EventSystem : public EngineSystem {
public:
    static EventSystem* Instance;  // the newest live event system, or null
    static constexpr int kMousePointerId = -1;

    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Routing.
    // The frame's input phase: routes the queue, then OnUpdateSelected to the selection.
    void OnInput() override;
    // Routes the input waiting in the queue now, in order (tools and UiDriver).
    void ProcessQueued();
    void Process(const PointerInput& input);

    // Hit tests at a point in window pixels.
    GameObject* RaycastAt(const Vector2& pixels) const;
    // Every hit, topmost first.
    std::vector<GameObject*> RaycastAll(const Vector2& pixels) const;
    // The object that takes the events for `hit`, or null (see Bubbling).
    static GameObject* Receiver(GameObject* hit);

    // Pointer state.
    GameObject* pressedObject(int pointerId) const;  // the receiver that took the press, while down
    GameObject* hoveredObject(int pointerId) const;  // the receiver under the pointer
    GameObject* currentSelected() const;             // the receiver of the latest Down, or null
    // The pointer is known and was over a hittable widget at its last position.
    bool IsPointerOverWidget(int pointerId) const;

private:
    using Callback = void (Behaviour::*)(const PointerEventData&);
    class HitWalk;  // one depth-first hit test

    // The topmost hit, and every hit topmost first when `all` is given.
    static GameObject* Raycast(const Vector2& pixels, std::vector<GameObject*>* all);

    struct PointerState {
        int id = 0;
        bool down = false;
        bool overWidget = false;  // the last position hit something
        Vector2 pixels;           // last position
        Vector2 pressPixels;      // where it went down
        Weak<GameObject> press;   // receiver that took the press
        Weak<GameObject> hover;   // receiver under the pointer
    };

    void Down(const PointerInput& in);
    void Move(const PointerInput& in);
    void Up(const PointerInput& in);
    void Release(int id, Vector2 pixels, bool mayClick);
    void SetHover(int id, GameObject* receiver, const Vector2& pixels);
    void SetSelected(GameObject* receiver, const PointerEventData& data);

    PointerState* Find(int id);
    const PointerState* Find(int id) const;
    PointerState& FindOrAdd(int id, const Vector2& pixels);
    void Forget(int id);

    static PointerEventData Data(const PointerState& state, GameObject* target, const Vector2& pixels,
                                 const Vector2& lastPixels);
    static void Deliver(GameObject* target, Callback callback, const PointerEventData& data);

    std::vector<PointerState> pointers;  // few: one per finger or mouse
    Weak<GameObject> selected;
};

}  // namespace engine
