// Cost of routing pointer input through a screen-sized widget tree: a canvas with 10 panels of 10
// rows, each row a button with an icon and a label (about 310 widgets, 300 of them hittable).
//
// One click is a Down and an Up, each a full hit test over the tree plus the callbacks of the button
// hit; the raycast alone and a drag move are measured beside it. Hit tests visit every widget, so
// the target's place in the tree does not matter; a button in the last panel is used.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kPanels = 10;
constexpr int kRows = 10;

RectTransform* Rt(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

struct Screen {
    Screen() {
        events = engine.AddSystem(std::make_unique<EventSystem>());
        BuildScope scope;
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        for (int p = 0; p < kPanels; ++p) {
            // Panels side by side, 128 units wide, full height.
            GameObject* panel = GameObject::Create("Panel" + std::to_string(p), &root->transform());
            const float left = p / static_cast<float>(kPanels);
            Rt(panel, {left, 0}, {left + 1.0f / kPanels, 1}, {0, 0}, {0, 0});
            panel->AddComponent<Image>()->color = Color(0, 0, 0, 0.3f);
            for (int r = 0; r < kRows; ++r) {
                GameObject* row = GameObject::Create("Button" + std::to_string(p) + "_" + std::to_string(r),
                                                     &panel->transform());
                const float bottom = r / static_cast<float>(kRows);
                Rt(row, {0, bottom}, {1, bottom + 1.0f / kRows}, {0, 0}, {-8, -8});
                row->AddComponent<Image>();
                auto* button = row->AddComponent<Button>();
                button->onClick.AddListener([this] { ++clicks; });
                GameObject* icon = GameObject::Create("Icon", &row->transform());
                Rt(icon, {0, 0.5f}, {0, 0.5f}, {20, 0}, {32, 32});
                icon->AddComponent<Image>()->raycastTarget = false;
                GameObject* label = GameObject::Create("Label", &row->transform());
                Rt(label, {0, 0}, {1, 1}, {20, 0}, {-40, 0});
                label->AddComponent<Text>()->text = "Option";
            }
        }
    }

    // The centre of the last panel's middle row, in window pixels.
    Vector2 Target() const { return {1280 - 64, 720 - 360 + 36}; }

    Engine engine;
    EventSystem* events = nullptr;
    long clicks = 0;
};

void BM_ClickThroughTree(benchmark::State& state) {
    Screen screen;
    const Vector2 at = screen.Target();
    PointerInput down{PointerInput::Kind::Down, 0, at.x, at.y};
    PointerInput up{PointerInput::Kind::Up, 0, at.x, at.y};
    for (auto _ : state) {
        screen.events->Process(down);
        screen.events->Process(up);
    }
    if (screen.clicks != static_cast<long>(state.iterations())) state.SkipWithError("a click went astray");
    state.counters["widgets"] = static_cast<double>(screen.engine.objects().size());
}
BENCHMARK(BM_ClickThroughTree);

void BM_RaycastOnly(benchmark::State& state) {
    Screen screen;
    const Vector2 at = screen.Target();
    for (auto _ : state) benchmark::DoNotOptimize(screen.events->RaycastAt(at));
}
BENCHMARK(BM_RaycastOnly);

void BM_DragMove(benchmark::State& state) {
    Screen screen;
    const Vector2 at = screen.Target();
    screen.events->Process({PointerInput::Kind::Down, 0, at.x, at.y});
    float dx = 1;
    for (auto _ : state) {
        screen.events->Process({PointerInput::Kind::Move, 0, at.x + dx, at.y});
        dx = -dx;
    }
}
BENCHMARK(BM_DragMove);

}  // namespace
