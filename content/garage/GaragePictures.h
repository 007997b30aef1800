#pragma once
// The pictures the game draws in code and registers as picture resources (engine::Picture), by the
// paths below: the currency icons, the lock badge, the map cards, the mode icons, the maker's other
// games (icon and banner each), the garage's scrolling backdrop, the on/off indicators of the
// settings pages, the race's steering wheel and the crash badge of its results. A widget Image
// shows one by naming its path as its sprite.

#include <string>
#include <vector>

namespace content::pictures {

constexpr const char* kCoin = "UI/coin";
constexpr const char* kDiamond = "UI/diamond";
constexpr const char* kLock = "UI/lock";
constexpr const char* kOn = "UI/on";
constexpr const char* kOff = "UI/off";
constexpr const char* kSteeringWheel = "UI/steering_wheel";  // named by the race's wheel control
constexpr const char* kBackdrop = "UI/garage_backdrop";      // repeats sideways without a seam
constexpr const char* kCrashed = "UI/crashed";               // a wrecked car's front, the glass cracked

// The maker's other games, in the order of the promotion's store-page table.
constexpr int kSiblingGames = 3;

// Paths by index; an index out of range gives the path of index 0.
std::string MapCard(int mapId);    // one per map, drawn from the map's own look
std::string ModeIcon(int type);    // one per mode type (One, Two, Timer, No)
std::string GameIcon(int game);    // square icon of a sibling game
std::string GameBanner(int game);  // wide banner of a sibling game
// The display name of a sibling game.
const char* GameName(int game);

// Every path above, for tests and tools.
std::vector<std::string> AllPaths();

// Registers every picture with the engine's resources (drawn on first load).
void RegisterPictures();

}  // namespace content::pictures
