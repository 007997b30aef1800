#include "content/garage/BonusScreen.h"

#include <string>

#include "content/garage/GarageLayout.h"
#include "content/garage/RewardPictures.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/store/Bonus.h"
#include "game/ui/CarsView.h"

namespace content {

using namespace content::ui;
using namespace content::garage;
using engine::GameObject;
namespace pics = content::pictures;

// Mostly coins, a few diamonds; the big prizes sit apart from each other on the strip.
const RoulettePrize kRoulette[kRoulettePrizes] = {
    {500, 0, pics::kPrizeCoins},     {0, 1, pics::kPrizeDiamond},  {1000, 0, pics::kPrizeCoins},
    {3000, 0, pics::kPrizeCoinPile}, {0, 2, pics::kPrizeDiamonds}, {1500, 0, pics::kPrizeCoins},
    {5000, 0, pics::kPrizeCoinPile}, {0, 5, pics::kPrizeDiamonds},
};

namespace {

constexpr float kPrizeSize = 120;  // width of every prize, and the strip's spacing
constexpr float kStripY = 10;      // the strip's centre above the page's centre
constexpr float kFirstX = -360;    // prize 3 starts under the marker
// The strip's ends wander: its leftmost prize sits anywhere in (-477, -357] (one width after the wrap
// line), so its edges cover -417..423 at all times. The window shows no more than that, so it never
// shows an empty end.
constexpr float kWindowHalf = 415;

std::string Amount(const RoulettePrize& p) {
    return p.tickets > 0 ? "x " + std::to_string(p.tickets) : std::to_string(p.coins);
}

// Fast at first, easing to rest at the end of the spin: the speed is (value - 1) x s.
AnimationCurve SpinCurve() {
    return AnimationCurve({{0, 3.0f, 0, -4.0f}, {1, 1.0f, 0, 0}}, AnimationCurve::WrapMode::Clamp);
}
// The prize's pop: from its own size (0.5 x 2) up past double and settling at 1.6 times.
AnimationCurve PopCurve() {
    return AnimationCurve({{0, 0.5f, 0, 4.0f}, {0.3f, 1.05f, 0, 0}, {1, 0.8f, 0, 0}},
                          AnimationCurve::WrapMode::Clamp);
}

}  // namespace

void BuildBonusRoulette(GameObject& page, GameObject& owner, CarsView& cars) {
    pics::RegisterRewardPictures();
    auto* bonus = owner.AddComponent<Bonus>();
    cars.bonus = bonus;
    bonus->btnBonusStart = cars.btnBonusStart;
    bonus->btnBonusBack = cars.btnBonusBack;
    bonus->ac = SpinCurve();
    bonus->ac2 = PopCurve();

    Image(page, "StripWindow", kCentre, {0, kStripY}, {2 * kWindowHalf, 150}, Color(0, 0, 0, 0.45f))
        ->raycastTarget = false;
    GameObject* strip = Box(page, "Strip", kCentre, {0, kStripY}, {2 * kWindowHalf, kPrizeSize});
    bonus->imgBonus.clear();
    bonus->prizes.clear();
    for (int i = 0; i < kRoulettePrizes; ++i) {
        const RoulettePrize& p = kRoulette[i];
        const std::string name = "imgBonus" + std::to_string(i);
        engine::Image* prize =
            Image(*strip, name.c_str(), kCentre, {kFirstX + kPrizeSize * static_cast<float>(i), 0},
                  {kPrizeSize, kPrizeSize}, Color::white());
        prize->sprite = p.picture;
        prize->raycastTarget = false;
        Label(prize->gameObject(), "Amount", kBottom, {0, 16}, {kPrizeSize, 28}, Amount(p), 22)->bold = true;
        bonus->imgBonus.push_back(prize);
        bonus->prizes.push_back({p.coins, p.tickets});
    }
    // The strip's ends slide under the page's own colour, so a prize leaves at the left and comes
    // back at the right out of sight of the player.
    const float cover = page.GetComponent<engine::RectTransform>()->sizeDelta.x * 0.5f - kWindowHalf;
    for (float side : {-1.0f, 1.0f})
        Image(page, side < 0 ? "CoverLeft" : "CoverRight", kCentre,
              {side * (kWindowHalf + cover * 0.5f), kStripY}, {cover, 180}, kWindow)
            ->raycastTarget = false;

    bonus->check = Icon(page, "check", kCentre, {0, kStripY}, {150, 180}, pics::kBonusMarker);
    cars.btnBonusBack->onClick.AddListener([bonus] { bonus->BackBonusGame(); });
}

}  // namespace content
