/*
 * Turns queued pointer input into callbacks on behaviours. Process filters one input and hands it
 * to Down, Move or Up; these hit-test with Raycast, climb to a receiver, update the pointer's
 * PointerState and call Deliver. HitWalk does the hit test by walking each root canvas and keeping
 * the topmost hit. Callbacks can re-enter this code and free objects or change `pointers`, so
 * state is written before a delivery, and pointers into that vector are looked up again
 * afterwards.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetWalk.h"

namespace engine {

EventSystem* EventSystem::Instance = nullptr;

namespace {

struct Hit {
    GameObject* object = nullptr;
    int order = 0;  // canvas sort order
    long seq = 0;   // depth-first position over every canvas; later is on top
    // Sort order decides first and seq only breaks ties: order 1, seq 3 is above order 0, seq 900.
    bool Above(const Hit& o) const { return order != o.order ? order > o.order : seq > o.seq; }
};

struct OwnedGraphic {
    const GameObject* owner;
    Graphic* graphic;
};

bool OwnerLess(const OwnedGraphic& a, const OwnedGraphic& b) {
    // std::less orders unrelated pointers consistently, which a bare < does not promise. The sort
    // in Raycast and the search in HitWalk must both use this order.
    return std::less<>()(a.owner, b.owner);
}

}  // namespace

// One hit test over every canvas, in the stacking order widgets are drawn in.
class EventSystem::HitWalk {
public:
    // A null `everyHit` keeps only `best`, which saves collecting hits when one answer is enough.
    explicit HitWalk(std::vector<Hit>* everyHit) : all(everyHit) {}

    WidgetWalk order;
    // The graphics that take hits, sorted by owner, found through the registry: a component search
    // at every widget would cost more than the whole layout (dynamic_cast compares type names).
    std::vector<OwnedGraphic> hittable;

    // Runs once per root canvas. The point is converted again each time because canvases may
    // differ in match, while `best` and `all` carry over from one canvas to the next.
    void Walk(Canvas& canvas, const Vector2& pixels) {
        point = canvas.ScreenToCanvas(pixels);
        order.Run(
            canvas,
            [this](GameObject& go, const RectTransform::Frame& frame, bool hasRect, int sortOrder, long seq) {
                // The probe's null graphic is harmless, since OwnerLess reads only the owner. A
                // widget with no hittable graphic gives an empty range.
                const auto [first, last] =
                    std::equal_range(hittable.begin(), hittable.end(), OwnedGraphic{&go, nullptr}, OwnerLess);
                for (auto it = first; it != last; ++it) {
                    Graphic* g = it->graphic;
                    if (!hasRect) {
                        // The flag lives on the graphic, so the warning appears once and not on
                        // every pointer move.
                        if (!g->missingRectReported) {
                            g->missingRectReported = true;
                            Log::Warning("ui", "widget \"" + go.name +
                                                   "\" has a graphic but no RectTransform; it takes no hits");
                        }
                        continue;
                    }
                    if (frame.World().Contains(point)) {
                        Take(Hit{&go, sortOrder, seq});
                        // One hit per object is enough, even if it carries several graphics.
                        break;
                    }
                }
            },
            [this](Dropdown* dropdown, int sortOrder, long seq) {
                // Option rows hang below the dropdown's own rect, so they need their own test. A
                // row hit is reported as the dropdown's object, which is how the click gets to
                // Dropdown::OnPointerClick.
                if (dropdown->OptionAt(point) >= 0) Take(Hit{&dropdown->gameObject(), sortOrder, seq});
            });
    }

    Hit best;

private:
    void Take(const Hit& h) {
        if (all) all->push_back(h);
        // A null object means nothing has been hit yet, so the first hit is taken whatever its
        // order.
        if (!best.object || h.Above(best)) best = h;
    }

    std::vector<Hit>* all;
    Vector2 point;
};

GameObject* EventSystem::Raycast(const Vector2& pixels, std::vector<GameObject*>* all) {
    if (all) all->clear();
    std::vector<Hit> hits;
    HitWalk walk(all ? &hits : nullptr);
    // No callback runs during a hit test, so the canvas list cannot change under these loops.
    walk.order.FindNested();
    // Filtering here once spares the walk these checks at every widget.
    for (Graphic* g : Graphic::liveGraphics())
        if (g->TakesHits() && !g->destroying()) walk.hittable.push_back({&g->gameObject(), g});
    if (walk.hittable.empty()) return nullptr;
    // equal_range in HitWalk needs this sort; without it graphics would be missed.
    std::sort(walk.hittable.begin(), walk.hittable.end(), OwnerLess);
    for (Canvas* c : Canvas::live()) {
        // Canvases inside another are reached through the outermost one.
        if (!c->isRoot() || c->destroying()) continue;
        walk.Walk(*c, pixels);
    }
    if (all) {
        // Hits arrive in walk order, which ignores sort order between canvases, so topmost first
        // needs a sort.
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.Above(y); });
        for (const Hit& h : hits) all->push_back(h.object);
    }
    return walk.best.object;
}

namespace {

bool Finite(float x, float y) {
    return std::isfinite(x) && std::isfinite(y);
}

Vector2 ToCanvas(const Canvas* canvas, const Vector2& pixels) {
    return canvas ? canvas->ScreenToCanvas(pixels) : Canvas::ScreenToCanvas(pixels, Canvas::kDefaultMatch);
}

}  // namespace

EventSystem::EventSystem() {
    if (Instance)
        Log::Warning("ui", "a second event system was created; the newest one is EventSystem::Instance");
    Instance = this;
}

EventSystem::~EventSystem() {
    // Destroying an older system must not clear the pointer to a newer one.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Routing

void EventSystem::OnInput() {
    // Input goes first, so a press in this frame already decides who gets OnUpdateSelected.
    ProcessQueued();
    if (GameObject* s = selected.get(); s && s->activeInHierarchy()) {
        PointerEventData data;
        data.target = s;
        Deliver(s, &Behaviour::OnUpdateSelected, data);
    }
}

void EventSystem::ProcessQueued() {
    // Swapped out first: callbacks may push input, which waits for the next drain.
    std::vector<PointerInput> batch;
    batch.swap(Engine::Get().input.pointer);
    for (const PointerInput& in : batch) Process(in);
}

void EventSystem::Process(const PointerInput& in) {
    // Checked before anything else, so a NaN reaches neither the immediate layer nor the stored
    // positions.
    if (!Finite(in.x, in.y)) {
        Log::Warning("ui",
                     "pointer " + std::to_string(in.pointerId) + " event at a non-finite position dropped");
        return;
    }
    // Press areas of the immediate layer lie above every widget: what they take is theirs alone.
    if (ImmediateGui::Instance && ImmediateGui::Instance->TakePointer(in)) return;
    switch (in.kind) {
        case PointerInput::Kind::Down:
            Down(in);
            break;
        case PointerInput::Kind::Move:
            Move(in);
            break;
        case PointerInput::Kind::Up:
            Up(in);
            break;
    }
}

void EventSystem::Down(const PointerInput& in) {
    const Vector2 p{in.x, in.y};
    if (const PointerState* old = Find(in.pointerId); old && old->down) {
        Log::Warning("ui", "pointer " + std::to_string(in.pointerId) +
                               " went down twice; the first press is released");
        // The position is passed by value because `old` points into `pointers`, and releasing a
        // finger erases that entry. FindOrAdd below then starts a fresh one.
        Release(in.pointerId, old->pixels, false);
    }
    GameObject* hit = Raycast(p, nullptr);
    GameObject* receiver = Receiver(hit);
    {
        // The reference is confined to this block: SetHover runs callbacks that may grow
        // `pointers` and leave it dangling.
        PointerState& s = FindOrAdd(in.pointerId, p);
        s.pixels = p;
        // Taken from the hit, not the receiver, so a widget without behaviours still counts as
        // being under the pointer.
        s.overWidget = hit != nullptr;
    }
    SetHover(in.pointerId, receiver, p);

    // Callbacks may have routed more input for this pointer: look it up again after each.
    PointerState* s = Find(in.pointerId);
    if (!s) return;
    // Set before OnPointerDown, so pressedObject already answers inside that callback.
    s->down = true;
    s->pressPixels = p;
    s->press = receiver;
    // A press on nothing, or on a widget with no receiver, clears the selection without any
    // callback.
    if (!receiver) {
        selected.reset();
        return;
    }
    const PointerEventData data = Data(*s, receiver, p, p);
    // OnPointerDown may destroy the receiver; the selection then stays as it was.
    Weak<GameObject> pressed(receiver);
    Deliver(receiver, &Behaviour::OnPointerDown, data);
    if (GameObject* r = pressed.get()) SetSelected(r, data);
}

void EventSystem::Move(const PointerInput& in) {
    const Vector2 p{in.x, in.y};
    const bool mouse = in.pointerId < 0;
    const PointerState* known = Find(in.pointerId);
    // An unknown mouse is let through because its first Move is what registers it.
    if (!known && !mouse) return;
    // Copied before the stored position is overwritten below. A mouse seen for the first time gets
    // `p`, so its delta is zero.
    const Vector2 last = known ? known->pixels : p;

    GameObject* hit = Raycast(p, nullptr);
    {
        PointerState& s = FindOrAdd(in.pointerId, p);
        s.pixels = p;
        s.overWidget = hit != nullptr;
    }
    SetHover(in.pointerId, Receiver(hit), p);

    const PointerState* s = Find(in.pointerId);
    if (!s || !s->down || p == last) return;
    // The drag follows the press, not the hover, so a slider keeps receiving it after the pointer
    // has left its rect.
    if (GameObject* press = s->press.get()) Deliver(press, &Behaviour::OnDrag, Data(*s, press, p, last));
}

void EventSystem::Up(const PointerInput& in) {
    const PointerState* s = Find(in.pointerId);
    if (!s || !s->down) return;
    Release(in.pointerId, {in.x, in.y}, true);
}

// The pointer must be known, since the lookup is not checked; both callers have found it first.
// `down` is cleared before the callbacks, so pressedObject is already null in OnPointerUp.
void EventSystem::Release(int id, Vector2 p, bool mayClick) {
    PointerState* s = Find(id);
    const Vector2 last = s->pixels;
    s->down = false;
    s->pixels = p;
    GameObject* press = s->press.get();
    GameObject* hit = Raycast(p, nullptr);
    // Decided before any callback runs: they may move or destroy what was hit.
    const bool click = mayClick && press && hit && hit->transform().IsChildOf(press->transform());

    if (press) {
        const PointerEventData data = Data(*s, press, p, last);
        Weak<GameObject> pressed(press);
        Deliver(press, &Behaviour::OnPointerUp, data);
        // OnPointerUp may have destroyed the object, so the weak reference is tested again before
        // the click.
        if (click && pressed) Deliver(pressed.get(), &Behaviour::OnPointerClick, data);
    }
    PointerState* after = Find(id);
    // A callback that routed more input may have removed this pointer.
    if (!after) return;
    after->press.reset();
    if (id >= 0) {
        // The exit must go out before Forget, which drops the state without telling the hovered
        // object.
        SetHover(id, nullptr, p);
        Forget(id);
        return;
    }
    // The click may have opened or closed widgets: the mouse now hovers whatever is there after it.
    GameObject* now = Raycast(p, nullptr);
    after->overWidget = now != nullptr;
    SetHover(id, Receiver(now), p);
}

void EventSystem::SetHover(int id, GameObject* receiver, const Vector2& p) {
    PointerState* s = Find(id);
    if (!s) return;
    GameObject* old = s->hover.get();
    // Staying on the same receiver sends nothing, so a Move inside one widget does not repeat its
    // enter.
    if (old == receiver) return;
    // Stored before delivery, so a callback that asks for the hovered object gets the new one.
    s->hover = receiver;
    const PointerState copy = *s;  // callbacks may add or remove pointers
    Weak<GameObject> next(receiver);
    if (old) Deliver(old, &Behaviour::OnPointerExit, Data(copy, old, p, p));
    // Read through the weak reference because the exit callback may have freed the new receiver.
    if (GameObject* r = next.get()) Deliver(r, &Behaviour::OnPointerEnter, Data(copy, r, p, p));
}

// `receiver` must not be null, as Deliver dereferences it. The previous selection is replaced
// without a callback.
void EventSystem::SetSelected(GameObject* receiver, const PointerEventData& data) {
    if (selected.get() == receiver) return;
    selected = receiver;
    Deliver(receiver, &Behaviour::OnSelect, data);
}

GameObject* EventSystem::Receiver(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        // Climbs from the hit towards the root and stops at the first object with a usable
        // behaviour: a plain image inside a button hands its events to the button.
        for (const auto& part : go.components())
            if (auto* b = dynamic_cast<Behaviour*>(part.get());
                b && !b->destroying() && b->isActiveAndEnabled())
                return &go;
    }
    return nullptr;
}

PointerEventData EventSystem::Data(const PointerState& state, GameObject* target, const Vector2& pixels,
                                   const Vector2& lastPixels) {
    // The outermost canvas is used because it alone sets the scale.
    const Canvas* canvas = target ? Canvas::RootOf(*target) : nullptr;
    PointerEventData d;
    d.pointerId = state.id;
    d.position = ToCanvas(canvas, pixels);
    d.pressPosition = ToCanvas(canvas, state.pressPixels);
    // Both ends are converted before subtracting, which applies the scale and flips y. In a
    // 1920x1080 window the scale is 1.5, so a move of 30 pixels right and 15 down gives (20, -10).
    d.delta = d.position - ToCanvas(canvas, lastPixels);
    d.pointerPress = state.press.get();
    d.target = target;
    return d;
}

void EventSystem::Deliver(GameObject* target, Callback callback, const PointerEventData& data) {
    // Weak: a callback may free the others (a scene loaded at once from a click).
    std::vector<Weak<Behaviour>> receivers;
    // The receivers are fixed before the first call: a behaviour added by a callback misses this
    // event, and `target` is not touched again, so it may be freed.
    for (Behaviour* b : target->GetComponents<Behaviour>()) receivers.emplace_back(b);
    // Checked just before each call, so a behaviour disabled by an earlier one is skipped.
    for (const Weak<Behaviour>& w : receivers)
        if (Behaviour* b = w.get(); b && !b->destroying() && b->isActiveAndEnabled()) (b->*callback)(data);
}

// ---------------------------------------------------------------------------------------------
// Hit tests

GameObject* EventSystem::RaycastAt(const Vector2& pixels) const {
    // A pure query: it leaves the pointer states alone and does not ask the immediate layer.
    return Raycast(pixels, nullptr);
}

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& pixels) const {
    std::vector<GameObject*> out;
    Raycast(pixels, &out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pointer state

EventSystem::PointerState* EventSystem::Find(int id) {
    // The result points into the vector and holds only until a pointer is added or forgotten.
    for (PointerState& s : pointers)
        if (s.id == id) return &s;
    return nullptr;
}

const EventSystem::PointerState* EventSystem::Find(int id) const {
    for (const PointerState& s : pointers)
        if (s.id == id) return &s;
    return nullptr;
}

EventSystem::PointerState& EventSystem::FindOrAdd(int id, const Vector2& pixels) {
    if (PointerState* s = Find(id)) return *s;
    PointerState s;
    s.id = id;
    s.pixels = pixels;
    s.pressPixels = pixels;
    pointers.push_back(std::move(s));
    return pointers.back();
}

void EventSystem::Forget(int id) {
    std::erase_if(pointers, [id](const PointerState& s) { return s.id == id; });
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    const PointerState* s = Find(pointerId);
    // `press` stays set through the release callbacks, so `down` has to be checked as well.
    return s && s->down ? s->press.get() : nullptr;
}

GameObject* EventSystem::hoveredObject(int pointerId) const {
    const PointerState* s = Find(pointerId);
    return s ? s->hover.get() : nullptr;
}

GameObject* EventSystem::currentSelected() const {
    return selected.get();
}

bool EventSystem::IsPointerOverWidget(int pointerId) const {
    const PointerState* s = Find(pointerId);
    return s && s->overWidget;
}

}  // namespace engine
