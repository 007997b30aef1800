#pragma once
// The garage scene "Garage": the showroom with the turning display stand, the scrolling skyline,
// the scene's sound service and every garage screen with its message window.

namespace content {

void BuildGarage();

}  // namespace content
