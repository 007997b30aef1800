#pragma once
// The object tags the game's rules compare, in one place. The texts are the scene tags of the game's
// design ("Player", "AI", ...): content sets them on its models and the rules test them, so both sides
// name the constant and a misspelt tag cannot compile.
//
// Every other object keeps the engine's default tag, "Untagged".

inline constexpr const char* kTagPlayer = "Player";    // the player's car (root of the car model)
inline constexpr const char* kTagAI = "AI";            // a traffic car (root of a traffic template)
inline constexpr const char* kTagWall = "Wall";        // the road's side walls
inline constexpr const char* kTagPolice = "Police";    // the police car
inline constexpr const char* kTagAddTime = "AddTime";  // a time pickup of the Timer mode
