// Cost of building the widget draw list each frame for a race-HUD-sized tree: 6 panels, each with
// 20 pictures (a few of them filled gauges and buttons) and 5 texts: about 150 widgets, 30 of them
// texts. Glyphs are rasterised on the first frame; the loop measures the steady state.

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
#include "engine/ui/UiDrawListBuilder.h"

namespace {

using namespace engine;

constexpr int kPanels = 6;
constexpr int kImagesPerPanel = 20;
constexpr int kTextsPerPanel = 5;

RectTransform* Rt(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// Members are built in declaration order, before the constructor body runs: the engine must exist
// before the tree is made, and `images` comes before `builder`, which is initialised from it.
struct Hud {
    Hud() {
        engine.AddSystem(std::make_unique<EventSystem>());
        BuildScope scope;
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        for (int p = 0; p < kPanels; ++p) {
            GameObject* panel = GameObject::Create("Panel" + std::to_string(p), &root->transform());
            // Anchors are fractions of the parent: with six panels, panel 3 starts at 3/6 = 0.5
            // and ends at about 0.667.
            const float left = p / static_cast<float>(kPanels);
            Rt(panel, {left, 0}, {left + 1.0f / kPanels, 1}, {0, 0}, {-10, -10});
            for (int i = 0; i < kImagesPerPanel; ++i) {
                GameObject* go = GameObject::Create("Img" + std::to_string(i), &panel->transform());
                const float bottom = i / static_cast<float>(kImagesPerPanel);
                Rt(go, {0, bottom}, {1, bottom + 1.0f / kImagesPerPanel}, {0, 0}, {-4, -4});
                auto* image = go->AddComponent<Image>();
                // Pictures 0, 5, 10 and 15 of each panel are partly filled: 0 and 10 radially, 5
                // and 15 horizontally.
                if (i % 5 == 0) {
                    image->type = Image::Type::Filled;
                    image->fillMethod =
                        i % 10 == 0 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
                    image->SetFillAmount(0.6f);
                }
                // Pictures 0, 7 and 14 become buttons, 18 over the six panels; picture 0 is both a
                // gauge and a button.
                if (i % 7 == 0) go->AddComponent<Button>()->targetGraphic = image;
            }
            for (int t = 0; t < kTextsPerPanel; ++t) {
                GameObject* go = GameObject::Create("Txt" + std::to_string(t), &panel->transform());
                const float bottom = t / static_cast<float>(kTextsPerPanel);
                Rt(go, {0, bottom}, {1, bottom + 1.0f / kTextsPerPanel}, {0, 0}, {-8, -8});
                auto* text = go->AddComponent<Text>();
                // Texts 1 and 3 show the score, 0, 2 and 4 the speed; only text 0 is bold, so each
                // panel mixes both weights.
                text->text = t % 2 ? "Score 123456" : "Speed 187 km/h";
                text->fontSize = 24;
                text->alignment = TextAnchor::MiddleCenter;
                text->bold = t == 0;
            }
        }
    }

    Engine engine;
    UiImages images;
    UiDrawListBuilder builder{images};
    UiDrawList list;
};

void BM_BuildHudDrawList(benchmark::State& state) {
    Hud hud;
    // This untimed build keeps first-frame work out of the measurement; the loop then builds into
    // the same list again.
    hud.builder.Build(hud.list);
    for (auto _ : state) {
        hud.builder.Build(hud.list);
        // Keeps the compiler from treating the list as unused and dropping work.
        benchmark::DoNotOptimize(hud.list.indices.data());
    }
    // The counters read the list left by the last build, so they describe one frame, not a sum
    // over the iterations; three indices make a triangle.
    state.counters["triangles"] = static_cast<double>(hud.list.indices.size() / 3);
    state.counters["commands"] = static_cast<double>(hud.list.commands.size());
}
BENCHMARK(BM_BuildHudDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
