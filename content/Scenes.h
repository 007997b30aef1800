#pragma once
// The game's scenes in build order, and the resources the game loads by path.
//
// Build index 0 is the start scene: it holds the GameContext (kept alive across loads) and a
// loader that opens the garage once start-up has run (or, once, a race chosen up front).

namespace content {

constexpr const char* kStartScene = "Start";
constexpr const char* kGarageScene = "Garage";

// A race the start scene opens directly the next time it runs, instead of the garage (development
// and screenshots), through RaceChoice::Apply: map, mode and car in the records' ranges (a value out
// of range is the caller's mistake and stops the program). Used once: later runs of the start scene
// (the results screen's menu button) open the garage.
void SetRaceChoice(int map, int mode, int car);

// Registers every scene (build order: the start scene, the garage, the race scenes "Play0".."Play2")
// and every resource (the sounds, the police car) with the engine's current process scope. Without a
// sound device (`soundsHeard = false`) the sounds are silent clips of their full lengths.
void RegisterContent(bool soundsHeard = true);

}  // namespace content
