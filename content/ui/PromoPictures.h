#pragma once
// The promotion display's own pictures, drawn in code: the placeholder a button shows while its
// game's picture is missing (a generic game tile), and the full-screen promotion's close button.
// Both are drawn at twice the display's reference size, so the scale-down at start stays crisp.

#include <memory>

#include "engine/core/Picture.h"

namespace content::pictures {

// A rounded tile with a game pad, 120 x 120 pixels.
std::shared_ptr<engine::Picture> PromoGameImg();
// A round red button with a white cross, 90 x 92 pixels (the reference 45 x 46, doubled).
std::shared_ptr<engine::Picture> PromoGameClose();

}  // namespace content::pictures
