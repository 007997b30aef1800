#pragma once
// The bonus roulette: a horizontal strip of prize images that scrolls left and wraps without end,
// slows to rest after a random 7 to 10 seconds, then shows off the prize nearest the marker (it
// flies to the marker, grows, holds, and flies back) and pays it.
//
// Contract:
// - A spin costs one diamond, charged by the garage (CarsView::BonusStart) before StartBonusGame.
// - isStart is true from the spin's start to the end of the show; meanwhile both buttons are not
//   pressable and StartBonusGame and BackBonusGame do nothing.
// - The landed prize is the image Check picks (nearest the marker, lower index on a tie); its entry
//   of `prizes` (same order as imgBonus) is paid into the wallet, and so into the saved data, before
//   its message shows, at the moment the strip stops.
// - Positions are widget positions in canvas units: an image's "local x" is its anchoredPosition.x
//   on the strip; "world" positions are rect centres on the canvas. The strip images are centred on
//   their anchor (pivot 0.5), so scaling one leaves its centre where it is.
// - The behaviour sits beside the roulette page, not on it, so hiding the page cannot strand a spin
//   halfway with the buttons locked.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/world/AnimationCurve.h"

// What one prize image pays.
struct BonusPrize {
    int coins = 0;
    int tickets = 0;  // diamonds
};

class Bonus : public engine::Behaviour {
public:
    static constexpr float kWrapX = -477;  // canvas units on the strip
    static constexpr float kShowSeconds = 5;

    // Scene.
    engine::Button* btnBonusStart = nullptr;  // spin; not pressable while a spin runs
    engine::Button* btnBonusBack = nullptr;   // back; not pressable while a spin runs
    std::vector<engine::Image*> imgBonus;     // the prizes on the strip, in strip order, one width
    std::vector<BonusPrize> prizes;           // what each image of imgBonus pays, same order
    engine::Image* check = nullptr;           // the marker; its parent is the roulette page
    AnimationCurve ac;   // spin speed over the spin (0..1); above 1 at the start, 1 at the end
    AnimationCurve ac2;  // prize pop over the first two seconds of the show (0..1); scale = 2 x value

    float minx = kWrapX;  // wrap threshold, set at each spin
    bool isStart = false;

    // Spin state (read by tests): seconds since the spin began, speed scale (200..399), speed in
    // canvas units per second (positive moves the strip left), duration in whole seconds (7..10).
    float timer = 0;
    float s = 0;
    float speed = 0;
    int t = 0;
    // The index Check picked last, -1 before the first pick.
    int landed = -1;

    void Awake() override;

    void StartBonusGame();
    void BackBonusGame();
    void Check();
    void ShowAward(engine::Image* rct);
    bool IsOK() const { return !isStart; }

    // Moves every image that reached minx to the right end, one image width after its predecessor.
    void Wrap();
    // The index of the image nearest the marker (lower index on equal distances).
    int Nearest() const;
    // The message of a prize, as the player reads it.
    static std::string PrizeText(const BonusPrize& prize);

private:
    engine::Routine StartGame();
    engine::Routine AwardAnimation(engine::Image* rct);
    void Pay(int index);
    void SetButtons(bool pressable);
};

// Makes a label pulse between two colours, one full pulse every 2 x zq seconds.
class GiftAni : public engine::Behaviour {
public:
    engine::Text* txt = nullptr;  // scene: the label to colour
    engine::Color min;            // scene: one end of the pulse
    engine::Color tomax;          // scene: the other end
    float zq = 0.5f;              // half period, seconds
    float timer = 0;              // position in the pulse, 0..zq
    bool add = false;             // running towards tomax

    void Awake() override;
    void Update() override;
};
