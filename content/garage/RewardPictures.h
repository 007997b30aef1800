#pragma once
// The pictures of the daily sign-in and the bonus roulette, drawn in code and registered as picture
// resources by the paths below: a gift box per sign-in day, the claimed stamp, the roulette's prize
// pictures and its marker.

#include <string>
#include <vector>

namespace content::pictures {

constexpr const char* kSignClaimed = "UI/sign_claimed";      // a tick stamp laid over a claimed day
constexpr const char* kBonusMarker = "UI/bonus_marker";      // the roulette's frame with two pointers
constexpr const char* kPrizeCoins = "UI/prize_coins";        // a small stack of coins
constexpr const char* kPrizeCoinPile = "UI/prize_coinpile";  // a big pile, for the large coin prizes
constexpr const char* kPrizeDiamond = "UI/prize_diamond";    // one diamond
constexpr const char* kPrizeDiamonds = "UI/prize_diamonds";  // a cluster, for several

constexpr int kSignDays = 4;
// The gift box of a sign-in day, 0..3 (out of range: day 0).
std::string SignDay(int day);

std::vector<std::string> RewardPaths();
// Registers every picture above with the engine's resources (drawn on first load).
void RegisterRewardPictures();

}  // namespace content::pictures
