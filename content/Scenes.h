#pragma once
// The game's scenes in build order, and the resources the game loads by path.
//
// Build index 0 is the start scene: it holds the GameContext (kept alive across loads) and a
// loader that opens the chosen race once start-up has run. The garage scene is a placeholder until
// the garage itself lands: leaving a race for it comes straight back to the race.

namespace content {

constexpr const char* kStartScene = "Start";
constexpr const char* kGarageScene = "Garage";

// The race the start scene opens until the garage exists, through RaceChoice::Apply: map, mode and
// car in the records' ranges (a value out of range is the caller's mistake and stops the program).
// Kept for the process (a new process starts from the first race); the results screen's menu button
// comes back through the start scene to the same race.
void SetRaceChoice(int map, int mode, int car);

// Registers every scene (build order: the start scene, the garage, the race scenes "Play0".."Play2")
// and every resource (the sounds, the police car) with the engine's current process scope.
void RegisterContent();

}  // namespace content
