#include "platform/host/HostNotice.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Widgets.h"
#include "platform/host/HostBridge.h"

namespace platform {

namespace {

// The notice's canvas belongs to the scene it was shown in: held weakly.
engine::Weak<engine::GameObject>& Showing() {
    static engine::Weak<engine::GameObject> canvas;
    return canvas;
}

const engine::Color kBandColor(0.05f, 0.06f, 0.10f, 0.92f);

}  // namespace

static engine::StaticReset resetHostNotice([] { Showing() = nullptr; });

HostNotice* HostNotice::Show(const std::string& text) {
    using namespace widgets;
    Close();
    if (!engine::Engine::Instance) return nullptr;  // no world to draw it in
    std::string line = text;
    if (line.size() > kMaxChars) line = line.substr(0, kMaxChars - 3) + "...";

    engine::GameObject* canvas = engine::GameObject::Create(std::string(kName) + "Canvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    // Just under the bottom edge of the game's centred panels (600 of the 720 units high).
    const float width = 1040, height = 44;
    engine::GameObject* bandObject = Placed(*canvas, kName, {0, -360 + 8 + height / 2}, {width, height});
    auto* notice = bandObject->AddComponent<HostNotice>();
    notice->band = bandObject->AddComponent<engine::Image>();
    notice->band->color = kBandColor;
    notice->band->raycastTarget = false;
    notice->txt = Label(*bandObject, "txtHostNotice", {0, 0}, {width - 40, height}, line, 20, false, kWhite,
                        engine::TextAnchor::MiddleCenter);
    Showing() = canvas;
    return notice;
}

HostNotice* HostNotice::Current() {
    engine::GameObject* canvas = Showing().get();
    if (!canvas || canvas->destroying()) return nullptr;
    return canvas->GetComponentInChildren<HostNotice>(true);
}

void HostNotice::Close() {
    if (engine::GameObject* canvas = Showing().get()) engine::Destroy(canvas);
    Showing() = nullptr;
}

void HostNotice::Update() {
    // While the notice says a link is opening, the opener's fate is heard here (it may replace this).
    HostBridge::ReapOpeners(false);
    age += engine::Time::unscaledDeltaTime();
    const float fading = std::clamp((age - shownSeconds) / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
    if (band) band->color.a = kBandColor.a * (1 - fading);
    if (txt) txt->color.a = 1 - fading;
    if (fading >= 1 && Current() == this) Close();
}

}  // namespace platform
