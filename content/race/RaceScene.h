#pragma once
// The three race scenes "Play0".."Play2": the road loop with its walls and triggers, the spawner
// row, the hide trigger, the time pickups, the police lane markers, the race controller and driver
// input, the sound service, and the race screens (controls, figures, pause, results).

namespace content {

void BuildRaceScene(int mapId);

}  // namespace content
