#pragma once
// The few widget shapes the stand-ins' own windows are made of (the service's screens, the share
// sheet): a modal canvas with a dim that takes every press, a light panel with a dark title band,
// labels, plain boxes and buttons. Built at run time in the active scene.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace platform::widgets {

inline const engine::Color kInk(0.10f, 0.11f, 0.14f, 1);
inline const engine::Color kMuted(0.42f, 0.44f, 0.50f, 1);
inline const engine::Color kBand(0.13f, 0.15f, 0.20f, 1);
inline const engine::Color kGold(0.96f, 0.72f, 0.16f, 1);
inline const engine::Color kLocked(0.74f, 0.76f, 0.80f, 1);
inline const engine::Color kGreen(0.22f, 0.70f, 0.34f, 1);
inline const engine::Color kGrey(0.55f, 0.57f, 0.62f, 1);
inline const engine::Color kWhite(1, 1, 1, 1);

engine::GameObject* Placed(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                           engine::Vector2 size);
engine::Text* Label(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                    engine::Vector2 size, const std::string& text, int fontSize, bool bold,
                    engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
engine::Image* Box(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                   engine::Vector2 size, engine::Color color);
engine::Button* Press(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                      const std::string& caption, engine::Color color);

// A canvas at `sortOrder` named "<name>Canvas", a full-window dim named `name` under it, and a
// `width` x `height` panel titled `title` in the middle; returns the panel. The canvas is the
// panel's root's parent: destroy it to close the window.
engine::GameObject* ModalPanel(const std::string& name, int sortOrder, const std::string& title, float width,
                               float height, engine::GameObject** canvas);

}  // namespace platform::widgets
