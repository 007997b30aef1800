#pragma once
// Shared pieces of the widget suites: a fresh engine with an event system and a 1280x720 canvas per
// case, widget builders, a behaviour that journals the pointer callbacks it receives, and the shared
// log capture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Probe.h"

namespace engine::ui_test {

using testsupport::Journal;
using testsupport::LogCapture;

// Writes "label:Callback" for each pointer callback, and keeps the last event's data.
class PointerProbe : public Behaviour {
public:
    PointerProbe(Journal& journal, std::string label) : out(&journal), name(std::move(label)) {}

    PointerEventData last;
    std::function<void()> onClick;  // runs after the click is journaled
    bool noteUpdates = false;       // OnUpdateSelected comes every frame; journal it only when asked

    void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEventData& e) override {
        Note("Click", e);
        if (onClick) onClick();
    }
    void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
    void OnDrag(const PointerEventData& e) override { Note("Drag", e); }
    void OnSelect(const PointerEventData& e) override { Note("Select", e); }
    void OnUpdateSelected(const PointerEventData& e) override {
        if (noteUpdates) Note("UpdateSelected", e);
    }

private:
    void Note(const char* what, const PointerEventData& e) {
        out->push_back(name + ":" + what);
        last = e;
    }

    Journal* out;
    std::string name;
};

struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
};

// Members are public so table-driven cases can build their scenes from plain functions.
class UiTest : public ::testing::Test {
public:
    UiTest() {
        events = engine.AddSystem(std::make_unique<EventSystem>());
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }

    // A widget with a RectTransform (and no graphic) under `parent` (the canvas when null).
    GameObject* Widget(const std::string& name, const Layout& l, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = l.anchorMin;
        rt->anchorMax = l.anchorMax;
        rt->pivot = l.pivot;
        rt->anchoredPosition = l.position;
        rt->sizeDelta = l.size;
        return go;
    }
    // A size-wide square centred on canvas point `centre`, with an Image. Parents must be unscaled.
    GameObject* Panel(const std::string& name, Vector2 centre, float size = 100,
                      GameObject* parent = nullptr) {
        if (parent)
            if (auto* prt = parent->GetComponent<RectTransform>()) {
                const Rect r = prt->WorldRect();
                centre = centre - Vector2{r.x, r.y};
            }
        GameObject* go = Widget(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, {size, size}}, parent);
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const std::string& name, Vector2 centre, float size = 100,
                       GameObject* parent = nullptr) {
        GameObject* go = Panel(name, centre, size, parent);
        auto* b = go->AddComponent<Button>();
        b->targetGraphic = go->GetComponent<Image>();
        return b;
    }
    PointerProbe* Probe(GameObject* go, std::string label) {
        return go->AddComponent<PointerProbe>(journal, std::move(label));
    }

    // Window pixels (origin top-left) of a canvas point at the default 1280x720 window.
    static Vector2 Px(Vector2 canvasPoint) { return {canvasPoint.x, 720 - canvasPoint.y}; }

    void Push(PointerInput::Kind kind, Vector2 pixels, int id = 0) {
        engine.input.PushPointer(kind, id, pixels.x, pixels.y);
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // A press and release at a canvas point, routed by one frame.
    void Tap(Vector2 canvasPoint, int id = 0) {
        Push(PointerInput::Kind::Down, Px(canvasPoint), id);
        Push(PointerInput::Kind::Up, Px(canvasPoint), id);
        Frame();
    }
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;  // declared before the engine: its teardown may still write to it
    Engine engine;
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui_test
