#pragma once
// The bonus roulette inside the garage screen's roulette page: the strip of eight prizes, the
// marker over its centre, and the Bonus that spins it, wired to the page's SPIN and BACK buttons
// and to the garage screen.

class CarsView;

namespace engine {
class GameObject;
}

namespace content {

// One prize of the strip: what it pays and the picture it shows.
struct RoulettePrize {
    int coins;
    int tickets;
    const char* picture;
};
constexpr int kRoulettePrizes = 8;
extern const RoulettePrize kRoulette[kRoulettePrizes];

// Fills `page` (CarsView::imgBonus, with btnBonusStart and btnBonusBack already on it). The Bonus
// goes on `owner`, an object that stays active while the garage scene runs.
void BuildBonusRoulette(engine::GameObject& page, engine::GameObject& owner, CarsView& cars);

}  // namespace content
