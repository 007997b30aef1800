#pragma once
// The race scene's screens: the driving controls in three layouts with the driver input, the
// figures, the countdown, the pause screen and the results screen.

namespace content {

void BuildRaceScreens();

}  // namespace content
