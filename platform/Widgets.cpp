/*
 * Builds simple UI pieces in code. Placed is the base: it creates a child object with a position
 * and size, and Label, Box and Press add their components to it. ModalPanel stacks canvas, dim and
 * panel, then dresses the panel with the same helpers. The returned pointers let the caller adjust
 * a piece or attach handlers afterwards.
 */
#include "platform/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace platform::widgets {

using engine::GameObject;
using engine::Vector2;

GameObject* Placed(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    // The RectTransform is added here, so callers add just their visible component.
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

engine::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                    const std::string& text, int fontSize, bool bold, engine::Color color,
                    engine::TextAnchor alignment) {
    auto* label = Placed(parent, name, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    label->alignment = alignment;
    // Text does not take presses, so a caption leaves them to the button face beneath it.
    label->raycastTarget = false;
    return label;
}

engine::Image* Box(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                   engine::Color color) {
    auto* image = Placed(parent, name, position, size)->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Button* Press(GameObject& parent, const std::string& name, Vector2 position,
                      const std::string& caption, engine::Color color) {
    const Vector2 size{200, 64};
    GameObject* go = Placed(parent, name, position, size);
    auto* face = go->AddComponent<engine::Image>();
    face->color = color;
    auto* button = go->AddComponent<engine::Button>();
    // The face is the graphic the button works with, and it keeps its default raycast setting,
    // unlike the images made by Box.
    button->targetGraphic = face;
    // Parented to the button and given the same size, so the caption is centred on it and moves
    // with it.
    Label(*go, "Label", {0, 0}, size, caption, 26, true, kWhite, engine::TextAnchor::MiddleCenter);
    return button;
}

GameObject* ModalPanel(const std::string& name, int sortOrder, const std::string& title, float width,
                       float height, GameObject** canvasOut) {
    GameObject* canvas = GameObject::Create(name + "Canvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    // canvasOut may be null when the caller does not need the canvas.
    if (canvasOut) *canvasOut = canvas;

    // A full-window dim takes every press, so nothing behind the window reacts while it is open.
    GameObject* dim = GameObject::Create(name, &canvas->transform());
    dim->AddComponent<engine::RectTransform>()->Stretch();
    dim->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.65f);

    // A child of the dim, so destroying the canvas removes dim, panel and contents together.
    GameObject* panel = Placed(*dim, name + "Panel", {0, 0}, {width, height});
    panel->AddComponent<engine::Image>()->color = engine::Color(0.96f, 0.96f, 0.98f, 1);
    // The band is 56 high and centred 28 below the top edge: in a panel 400 high its centre is at
    // 172 and it spans 144 to 200.
    Box(*panel, "Band", {0, height / 2 - 28}, {width, 56}, kBand);
    // The title shares the band's centre and is 40 narrower, leaving 20 on each side.
    Label(*panel, "txtTitle", {0, height / 2 - 28}, {width - 40, 56}, title, 28, true, kWhite,
          engine::TextAnchor::MiddleCenter);
    return panel;
}

}  // namespace platform::widgets
