#pragma once
// The widgets of the garage scene's screens (title menu, garage, map and mode select, settings,
// quit/more, promotion pop-up, daily sign-in, with the bonus roulette on the garage screen) and its
// message window, wired to the screens' fields.

namespace engine {
class GameObject;
}

namespace content {

// The objects of the showroom the screens reach into.
struct GarageDisplay {
    engine::GameObject* container = nullptr;  // the turning display; hidden by map select and the roulette
    engine::GameObject* carPos = nullptr;     // where the car model goes; its parent is the stand
};

// Builds every screen of the garage on its own canvases. Each screen's root starts hidden: the
// title menu opens what GameMgr::bp names when it starts.
void BuildGarageScreens(const GarageDisplay& display);

}  // namespace content
