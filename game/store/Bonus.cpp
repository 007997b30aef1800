/*
 * Runs the prize roulette: a coroutine slides a strip of images past a marker, Wrap sends those
 * that leave on the left to the tail, and Check picks the image nearest the marker when time is
 * up. Pay then credits the prize, and AwardAnimation brings the image to the marker, enlarges it
 * and returns it. isStart and the disabled buttons block a second spin and closing the page from
 * the press until that animation ends. GiftAni is separate and pulses a label's colour.
 */
#include "game/store/Bonus.h"

#include <limits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/PlayerManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/ScreenButtons.h"

namespace {

engine::RectTransform& RectOf(engine::Component& widget) {
    auto* rect = widget.gameObject().GetComponent<engine::RectTransform>();
    CD_ASSERT(rect, "Bonus: " + widget.gameObject().name + " has no RectTransform; build it as a widget");
    return *rect;
}

engine::Vector2 CentreOf(engine::Component& widget) {
    return RectOf(widget).WorldRect().center();
}

// Puts the widget's centre on a canvas point; the parent's layout does not change while it moves.
void SetCentre(engine::Component& widget, engine::Vector2 at) {
    // Shifts anchoredPosition by the distance between the two centres, so anchors and pivot need
    // not be known. With the centre at x 300, a target of 500 and an anchored x of -40, the new
    // anchored x is 160.
    engine::RectTransform& rect = RectOf(widget);
    const engine::Vector2 now = rect.WorldRect().center();
    rect.anchoredPosition = {rect.anchoredPosition.x + at.x - now.x, rect.anchoredPosition.y + at.y - now.y};
}

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

}  // namespace

// Later code indexes without checks and relies on these: Wrap reads imgBonus[0], Nearest would
// return -1 for an empty list, and Pay uses an image's index in prizes.
void Bonus::Awake() {
    constexpr const char* fix = "set it where the roulette page is built";
    CD_WIRED(btnBonusStart, "Bonus", fix);
    CD_WIRED(btnBonusBack, "Bonus", fix);
    CD_WIRED(check, "Bonus", fix);
    CD_ASSERT(check->transform().parent(), "Bonus: check has no parent; put the marker on the roulette page");
    CD_ASSERT(!imgBonus.empty(), std::string("Bonus.imgBonus is empty: ") + fix);
    for (engine::Image* prize : imgBonus)
        CD_ASSERT(prize, std::string("Bonus.imgBonus holds an empty entry: ") + fix);
    CD_ASSERT(prizes.size() == imgBonus.size(),
              std::string("Bonus: prizes needs one entry per image: ") + fix);
}

// ---------------------------------------------------------------------------------------------
// Spinning

void Bonus::StartBonusGame() {
    if (isStart) return;
    isStart = true;
    SetButtons(false);
    StartCoroutine(StartGame(), "StartGame");
}

void Bonus::BackBonusGame() {
    if (isStart) return;
    check->transform().parent()->gameObject().SetActive(false);
}

void Bonus::SetButtons(bool pressable) {
    btnBonusStart->interactable = pressable;
    btnBonusBack->interactable = pressable;
}

engine::Routine Bonus::StartGame() {
    minx = kWrapX;
    timer = 0;
    s = static_cast<float>(engine::Random::Range(200, 400));
    speed = 0;
    t = engine::Random::Range(7, 11);
    co_await engine::WaitFrame{};
    for (;;) {
        const float dt = engine::Time::deltaTime();
        timer += dt;
        // A curve value of 1 means standstill, and values above 1 move the strip left, the
        // direction Wrap handles. With a curve value of 3 and s at 300, speed is 600, so a frame
        // of 0.02 s moves each image 12 units.
        speed = (ac.Evaluate(timer / static_cast<float>(t)) - 1) * s;
        for (engine::Image* prize : imgBonus) RectOf(*prize).anchoredPosition.x -= speed * dt;
        Wrap();
        // Tested after the move and Wrap, so the last frame's positions are already wrapped when
        // Check measures them.
        if (timer > static_cast<float>(t)) break;
        co_await engine::WaitFrame{};
    }
    Check();
}

// The list must be in strip order and the images equally wide, since the first one's width serves
// for all. An image at or left of minx is placed one width after its predecessor, and image 0
// follows the last: with width 100 and the last at 380, it goes to 480. Taking the place from the
// neighbour keeps the spacing exact however far a frame overshoots.
void Bonus::Wrap() {
    const float width = RectOf(*imgBonus[0]).sizeDelta.x;
    const size_t n = imgBonus.size();
    for (size_t i = 0; i < n; ++i) {
        engine::RectTransform& rect = RectOf(*imgBonus[i]);
        if (rect.anchoredPosition.x > minx) continue;
        // Images moved earlier in this pass count at their new place.
        const engine::RectTransform& before = RectOf(*imgBonus[i == 0 ? n - 1 : i - 1]);
        rect.anchoredPosition = {before.anchoredPosition.x + width, before.anchoredPosition.y};
    }
}

// ---------------------------------------------------------------------------------------------
// The landed prize

int Bonus::Nearest() const {
    // Centres are compared in canvas space because marker and images may have different parents.
    // Squared distances give the same order without a root.
    const engine::Vector2 marker = CentreOf(*check);
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < imgBonus.size(); ++i) {
        const engine::Vector2 at = CentreOf(*imgBonus[i]);
        const float dx = at.x - marker.x, dy = at.y - marker.y;
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {  // strictly nearer: a tie keeps the lower index
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Bonus::Check() {
    landed = Nearest();
    // Paid before the animation starts, so the prize is credited even if the animation never
    // finishes.
    Pay(landed);
    ShowAward(imgBonus[static_cast<size_t>(landed)]);
}

// One ticket and 500 coins give "Get 1 Ticket And 500 Coins"; "And" appears only when both amounts
// are positive.
std::string Bonus::PrizeText(const BonusPrize& prize) {
    // Worded like the daily sign-in's messages, where a diamond is a "Ticket" whatever the count.
    std::string text = "Get";
    if (prize.tickets > 0) text += " " + std::to_string(prize.tickets) + " Ticket";
    if (prize.tickets > 0 && prize.coins > 0) text += " And";
    if (prize.coins > 0) text += " " + std::to_string(prize.coins) + " Coins";
    return prize.tickets > 0 || prize.coins > 0 ? text : "Nothing This Time";
}

void Bonus::Pay(int index) {
    const BonusPrize& prize = prizes[static_cast<size_t>(index)];
    PlayerManager& player = PlayerManager::Get();
    if (prize.tickets > 0) player.AddTickets(prize.tickets);
    if (prize.coins > 0) player.AddCoins(prize.coins);
    engine::Log::Info("store", "roulette landed on prize " + std::to_string(index) + " (" +
                                   imgBonus[static_cast<size_t>(index)]->gameObject().name + ")");
    ScreenButtons::Say(PrizeText(prize));
    // Refreshed after both amounts are added, so the counters can show the new totals.
    if (auto* cars = CarsView::Instance) {
        cars->UpdateCoin();
        cars->UpdateTickets();
    }
}

void Bonus::ShowAward(engine::Image* rct) {
    StartCoroutine(AwardAnimation(rct), "AwardAnimation");
}

engine::Routine Bonus::AwardAnimation(engine::Image* rct) {
    check->gameObject().SetActive(false);
    // Moves the image to the end of its siblings so they do not cover it while enlarged. The order
    // of imgBonus, which Wrap depends on, is unaffected.
    rct->transform().SetAsLastSibling();
    // Both ends of the path are taken before anything moves, and the return trip uses the same two
    // points to put the image back in its slot.
    const engine::Vector2 oldPos = CentreOf(*rct);
    const engine::Vector2 tempPos = CentreOf(*check);
    engine::Vector3 tempScale = engine::Vector3::one();
    float showTimer = 0;
    co_await engine::WaitFrame{};
    for (;;) {
        showTimer += engine::Time::deltaTime();
        // The image travels during the first half second (halfway at 0.25 s) while the scale
        // follows ac2 over two seconds. It then rests until 4.5 s and travels back, with f
        // reaching 1 at 5 s.
        if (showTimer <= 2) {
            if (showTimer < 0.5f) SetCentre(*rct, Lerp(oldPos, tempPos, 2 * showTimer));
            const float pop = 2 * ac2.Evaluate(showTimer / 2);
            tempScale = {pop, pop, 1};
        } else if (showTimer > 4.5f) {
            const float f = engine::Mathf::Clamp01(2 * (showTimer - 4.5f));
            SetCentre(*rct, Lerp(tempPos, oldPos, f));
            // Blends from the scale already reduced in the previous frame, so it shrinks faster
            // than a straight line: from 2, f 0.5 gives 1.5, and a next f of 0.6 gives 1.2. At f 1
            // it is exactly 1.
            tempScale = {tempScale.x + (1 - tempScale.x) * f, tempScale.y + (1 - tempScale.y) * f, 1};
        }
        rct->transform().localScale = tempScale;
        if (showTimer >= kShowSeconds) break;
        co_await engine::WaitFrame{};
    }
    // Released only here, once the image has finished moving, because a new spin would shift the
    // same anchoredPosition.
    isStart = false;
    check->gameObject().SetActive(true);
    SetButtons(true);
}

// ---------------------------------------------------------------------------------------------
// GiftAni

void GiftAni::Awake() {
    CD_WIRED(txt, "GiftAni", "set it where the pulsing label is built");
}

void GiftAni::Update() {
    const float dt = engine::Time::deltaTime();
    // The ends are tested before the direction flag, so a timer that overshot zq or 0 is always
    // turned back.
    if (timer >= zq) {
        add = false;
        timer -= dt;
    } else if (timer <= 0) {
        add = true;
        timer += dt;
    } else {
        timer += add ? dt : -dt;
    }
    // Clamping hides the overshoot, and a zq of 0 or less gives the min colour without dividing.
    // With zq 2 and timer 0.5, f is 0.25, so red between 0.2 and 1 becomes 0.4.
    const float f = engine::Mathf::Clamp01(zq > 0 ? timer / zq : 0);
    txt->color = {min.r + (tomax.r - min.r) * f, min.g + (tomax.g - min.g) * f, min.b + (tomax.b - min.b) * f,
                  min.a + (tomax.a - min.a) * f};
}
