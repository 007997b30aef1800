#pragma once
// The game's scenes in build order, and the resources the game loads by path.
//
// Build index 0 is the start scene: it holds the GameContext (kept alive across loads) and a
// loader that opens the garage once start-up has run.

namespace content {

constexpr const char* kStartScene = "Start";
constexpr const char* kGarageScene = "Garage";

// Registers every scene (build order: the start scene, the garage, the race scenes "Play0".."Play2")
// and every resource (the sounds, the police car) with the engine's current process scope.
void RegisterContent();

}  // namespace content
