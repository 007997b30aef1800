#pragma once
// Builders for the widget layouts of the scenes. Positions and sizes are canvas units of the
// 1280x720 reference canvas; `anchor` is the point of the parent the widget hangs from (0..1).

#include <initializer_list>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MessageWindow;

namespace content::ui {

using engine::Color;
using engine::Vector2;

// A root canvas filling the window.
engine::GameObject* Canvas(const char* name, int sortOrder = 0);
// An empty group that fills its parent (a screen's root, a control layout).
engine::GameObject* Group(engine::GameObject& parent, const char* name);
engine::Image* Image(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                     Vector2 size, Color color);
// An image that fills its parent (a page, a dimmed backdrop).
engine::Image* Page(engine::GameObject& parent, const char* name, Color color);
engine::Text* Label(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                    Vector2 size, const std::string& text, int fontSize, Color color = Color::white(),
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button with an image background and a centred label (empty label: none).
engine::Button* Button(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                       Vector2 size, const std::string& label, Color color, int fontSize = 26);
// A button that is a picture from the resources (a sibling game's icon), untinted, with an optional
// caption under it.
engine::Button* PictureButton(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                              Vector2 size, const std::string& sprite, const char* caption = nullptr,
                              Color captionColor = Color::white());
// An empty widget rect: a holder that lays out its children, a badge, a row.
engine::GameObject* Box(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                        Vector2 size);
// A picture from the resources, untinted, that takes no hits (an icon on a button or beside a figure).
engine::Image* Icon(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                    Vector2 size, const std::string& sprite);
// A row of an icon (square, the row's height) and a text after it, left aligned: a wallet entry, a
// price. The row is a Box named `rowName`; the text is its child `textName`, returned; the icon is
// the row's child "Icon", handed out through `icon` when that is set.
engine::Text* IconText(engine::GameObject& parent, const char* rowName, const char* textName, Vector2 anchor,
                       Vector2 position, Vector2 size, const std::string& sprite, const std::string& text,
                       int fontSize, Color color = Color::white(), engine::Image** icon = nullptr);
engine::Dropdown* Dropdown(engine::GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                           Vector2 size, std::initializer_list<const char*> options);

// The scene's message window, centred above the middle of the screen on `canvas` (give it a canvas
// above every other). Its text is wired; the scene's menu (or the scene builder) initialises it.
MessageWindow& MessagePopup(engine::GameObject& canvas);

// The palette every screen shares.
constexpr Color kPanel = Color(0.06f, 0.07f, 0.10f, 0.86f);
constexpr Color kButton = Color(0.16f, 0.44f, 0.86f, 1);
constexpr Color kAccent = Color(1.0f, 0.62f, 0.10f, 1);
constexpr Color kDanger = Color(0.86f, 0.22f, 0.20f, 1);
constexpr Color kGood = Color(0.22f, 0.70f, 0.34f, 1);
constexpr Color kPedal = Color(0.12f, 0.12f, 0.14f, 0.70f);

}  // namespace content::ui
