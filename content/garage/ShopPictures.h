#pragma once
// The shop's pictures, drawn in code and registered as picture resources by the paths below: one
// picture per gift pack (the special-offer page shows it large, the gift tab small), a heap of
// diamonds per diamond pack (bigger packs, bigger heaps), the coin stack of the exchanges and the
// tab switches.

#include <string>
#include <vector>

namespace content::pictures {

constexpr int kGiftPacks = 3;
constexpr int kDiamondPacks = 8;
constexpr const char* kCoinStack = "UI/shop_coins";
constexpr const char* kShopTab = "UI/shop_tab";  // a tab switch; the shop tints the one not shown

// Paths by index; an index out of range gives the path of index 0.
std::string GiftPack(int gift);     // 512x288, by gift index 0..2
std::string DiamondHeap(int pack);  // 160x128, by diamond pack 0..7 (30 .. 1800 diamonds)

// Every path above, for tests and tools.
std::vector<std::string> ShopPicturePaths();

// Registers the shop's pictures with the engine's resources (drawn on first load). The garage scene
// registers them each time it is built; every call after the first changes nothing.
void RegisterShopPictures();

}  // namespace content::pictures
