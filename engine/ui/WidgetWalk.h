#pragma once
// The order widgets stack in, shared by the hit test and the drawing so that what is drawn on top is
// what takes the press. One root canvas at a time, depth first: later siblings above earlier ones, a
// nested canvas giving its subtree its own sort order, and the lists of the open dropdowns met on the
// way above everything else of their canvas. Every object and every open list takes the next
// sequence number; (order, seq) compared in that order stacks them.

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class WidgetWalk {
public:
    std::vector<const Canvas*> nested;  // live canvases below a root: sort orders met on the way down
    long seq = 0;                       // carried from one canvas to the next

    // Gathers `nested` from the live canvases; call once before walking the roots.
    void FindNested() {
        nested.clear();
        for (const Canvas* c : Canvas::live())
            if (!c->isRoot()) nested.push_back(c);
    }

    // Calls visit(object, frame, hasRect, order, seq) for every live object of `canvas`'s tree, laying
    // rects out on the way so each is computed once, then openList(dropdown, order, seq) for each open
    // dropdown met. Nothing may change the widget tree from inside the callbacks.
    template <class Visit, class OpenList>
    void Run(Canvas& canvas, Visit&& visit, OpenList&& openList) {
        open.clear();
        Node(canvas.gameObject(), RectTransform::CanvasFrame(canvas.size()), canvas.sortOrder, true, visit);
        for (const auto& [dropdown, order] : open) openList(dropdown, order, seq++);
    }

private:
    template <class Visit>
    void Node(GameObject& go, const RectTransform::Frame& parentFrame, int order, bool isRoot, Visit& visit) {
        if (!go.activeInHierarchy() || go.destroying()) return;
        const RectTransform::Frame* frame = &parentFrame;
        RectTransform::Frame own;
        bool hasRect = isRoot;
        if (!isRoot) {
            for (const Canvas* c : nested)
                if (&c->gameObject() == &go) order = c->sortOrder;
            if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
                own = rt->FrameIn(parentFrame);
                frame = &own;
                hasRect = true;
            }
        }
        for (Dropdown* d : Dropdown::expandedDropdowns())
            if (&d->gameObject() == &go && !d->destroying()) open.emplace_back(d, order);
        visit(go, *frame, hasRect, order, seq);
        ++seq;
        for (Transform* child : go.transform().GetChildren())
            Node(child->gameObject(), *frame, order, false, visit);
    }

    std::vector<std::pair<Dropdown*, int>> open;  // met in the canvas being walked, with their order
};

}  // namespace engine
