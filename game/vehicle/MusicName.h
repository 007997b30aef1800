#pragma once
// Names of the sound clips the game plays by name (the sound service puts its folder in front).
// Callers also pass the same texts directly.

class MusicName {
public:
    static constexpr const char* BGMName = "BGM0";
    static constexpr const char* ZQ = "ZQ";
    static constexpr const char* medium_horn_0 = "medium_horn_0";
    static constexpr const char* medium_horn_1 = "medium_horn_1";
    static constexpr const char* Collsion = "Collsion";
    static constexpr const char* dq = "dq";
};
