/*
 * Assembles UI widgets in layers: Placed creates a child hung from one anchor point, Image and
 * Label put a graphic on it, and the buttons, icons, rows, dropdown and message window are
 * composed from those. Canvas, Group and Page use a stretched rect instead and take no size. Parts
 * of a composed control are children of its background or row, so they are positioned relative to
 * it.
 */
#include "content/ui/Widgets.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MessageWindow.h"

namespace content::ui {

namespace {

engine::GameObject* Placed(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                           Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Passing one point as both anchors keeps the widget from stretching with its parent, so
    // sizeDelta is its size. With the pivot in the middle, anchoredPosition places its centre, not
    // a corner.
    rect->SetAnchors(anchor, anchor);
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

}  // namespace

engine::GameObject* Canvas(const char* name, int sortOrder) {
    // Created without a parent, which makes it a root object.
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    go->AddComponent<engine::RectTransform>()->Stretch();
    return go;
}

engine::GameObject* Group(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>()->Stretch();
    return go;
}

engine::Image* Image(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                     Vector2 size, Color color) {
    auto* image = Placed(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Image* Page(engine::GameObject& parent, const char* name, Color color) {
    // Takes its rect from Group, so the image covers the parent whatever its size.
    engine::GameObject* go = Group(parent, name);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* Label(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                    Vector2 size, const std::string& text, int fontSize, Color color,
                    engine::TextAnchor alignment) {
    auto* label = Placed(parent, name, anchor, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Text takes no hits, so a label laid over a button leaves them to the background image.
    label->raycastTarget = false;
    return label;
}

engine::Button* Button(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                       Vector2 size, const std::string& label, Color color, int fontSize) {
    engine::Image* background = Image(parent, name, anchor, position, size, color);
    auto* button = background->gameObject().AddComponent<engine::Button>();
    // PictureButton reads this back and casts it to an Image, so it must stay the background
    // created above.
    button->targetGraphic = background;
    if (!label.empty()) {
        engine::GameObject& go = background->gameObject();
        // The label has the button's full size and the same centre, so its default middle
        // alignment centres the text on the button.
        engine::Text* text = Label(go, "Label", {0.5f, 0.5f}, {0, 0}, size, label, fontSize);
        text->bold = true;
    }
    return button;
}

engine::Button* PictureButton(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                              Vector2 size, const std::string& sprite, const char* caption,
                              Color captionColor) {
    // The empty label suppresses the centred text child, and white leaves the sprite untinted.
    engine::Button* b = Button(parent, name, anchor, position, size, "", Color::white());
    // The static cast holds because Button sets targetGraphic to the Image it has just made.
    auto* image = static_cast<engine::Image*>(b->targetGraphic);
    image->sprite = sprite;
    image->preserveAspect = true;
    // Hung from the bottom edge: centred 16 units below it and 26 tall, the caption spans 3 to 29
    // units under the button. The extra 60 units let it run wider than the picture. Null makes no
    // caption, while an empty string still creates the child.
    if (caption)
        Label(b->gameObject(), "Caption", {0.5f, 0}, {0, -16}, {size.x + 60, 26}, caption, 16, captionColor)
            ->bold = true;
    return b;
}

engine::GameObject* Box(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                        Vector2 size) {
    return Placed(parent, name, anchor, position, size);
}

engine::Image* Icon(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                    Vector2 size, const std::string& sprite) {
    engine::Image* icon = Image(parent, name, anchor, position, size, Color::white());
    icon->sprite = sprite;
    icon->preserveAspect = true;
    // Keeps an icon placed on a button from taking the button's hits.
    icon->raycastTarget = false;
    return icon;
}

engine::Text* IconText(engine::GameObject& parent, const char* rowName, const char* textName, Vector2 anchor,
                       Vector2 position, Vector2 size, const std::string& sprite, const std::string& text,
                       int fontSize, Color color, engine::Image** icon) {
    engine::GameObject* row = Placed(parent, rowName, anchor, position, size);
    const float side = size.y;
    // Anchored at the row's left middle; since positions refer to centres, an offset of half the
    // side puts the icon flush with the left edge.
    engine::Image* picture = Icon(*row, "Icon", {0, 0.5f}, {side * 0.5f, 0}, {side, side}, sprite);
    if (icon) *icon = picture;
    const float gap = side * 0.2f;
    // A 200 by 40 row has a 40 icon, a gap of 8 and 152 left for text, centred at 40 + 8 + 76 =
    // 124 so that it ends at 200. The row must be wider than 1.2 times its height, or no width
    // remains.
    const float textWidth = size.x - side - gap;
    return Label(*row, textName, {0, 0.5f}, {side + gap + textWidth * 0.5f, 0}, {textWidth, size.y}, text,
                 fontSize, color, engine::TextAnchor::MiddleLeft);
}

engine::Dropdown* Dropdown(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                           Vector2 size, std::initializer_list<const char*> options) {
    engine::Image* background = Image(parent, name, anchor, position, size, Color(0.95f, 0.95f, 0.97f, 1));
    auto* dropdown = background->gameObject().AddComponent<engine::Dropdown>();
    for (const char* o : options) dropdown->options.emplace_back(o);
    // The caption starts as the first option; an empty list is allowed and gives an empty caption.
    dropdown->captionText = Label(background->gameObject(), "Caption", {0.5f, 0.5f}, {0, 0}, size,
                                  options.size() ? *options.begin() : "", 24, Color(0.1f, 0.1f, 0.12f, 1));
    return dropdown;
}

MessageWindow& MessagePopup(engine::GameObject& canvas) {
    engine::Image* window =
        Image(canvas, "MessageWindow", {0.5f, 0.5f}, {0, 120}, {640, 104}, Color(0.05f, 0.06f, 0.1f, 0.94f));
    // The window and its accent take no hits, so they don't block controls underneath.
    window->raycastTarget = false;
    // Six units tall and centred 3 above the bottom edge, the bar fills exactly the window's
    // lowest 6 units.
    Image(window->gameObject(), "Accent", {0.5f, 0}, {0, 3}, {640, 6}, kAccent)->raycastTarget = false;
    auto* messages = window->gameObject().AddComponent<MessageWindow>();
    // Raised by 2, the 80-unit text ends 38 below the window's centre, 8 units clear of the accent
    // bar's top. It starts empty.
    messages->txt = Label(window->gameObject(), "txt", {0.5f, 0.5f}, {0, 2}, {600, 80}, "", 34);
    messages->txt->bold = true;
    return *messages;
}

}  // namespace content::ui
