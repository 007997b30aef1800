/*
 * Lays out the daily gift panel and gives its widgets to a Sign component. BuildSignScreen makes
 * the component, the dimmed root and the window, then calls BuildCard once per reward in rising
 * order. Each call appends one highlight, one lock and one claimed layer to the lists in Sign, so
 * a position in them is also the day's index. The builders leave these layers switched on and do
 * not pick which of them shows.
 */
#include "content/garage/SignScreen.h"

#include <string>

#include "content/garage/GarageLayout.h"
#include "content/garage/GaragePictures.h"
#include "content/garage/RewardPictures.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "game/store/Bonus.h"  // GiftAni
#include "game/store/Sign.h"

namespace content {

using namespace content::ui;
using namespace content::garage;
using engine::GameObject;
namespace pics = content::pictures;

namespace {

constexpr engine::Vector2 kWindowSize{1000, 540};
constexpr engine::Vector2 kCardSize{210, 290};
// Cards 210 wide at this step leave 26 between them, and the highlights' frames reach into that
// gap from both sides.
constexpr float kCardStep = 236;
constexpr float kCardY = 18;

// Dues and 2 give Dues2. The result is a temporary, so its c_str() is valid only within the call
// it is passed to.
std::string Indexed(const char* field, int i) {
    return field + std::to_string(i);
}

void BuildCard(GameObject& window, Sign& sign, int i) {
    const Sign::Reward& reward = Sign::kSchedule[static_cast<size_t>(i)];
    // The 1.5 centres a row of four: the days land at -354, -118, 118 and 354. Another number of
    // rewards needs another middle.
    const float x = kCardStep * (static_cast<float>(i) - 1.5f);

    // The due highlight goes first so it draws behind its card.
    engine::Image* due = Image(window, Indexed("Dues", i).c_str(), kCentre, {x, kCardY},
                               {kCardSize.x + 2 * kFrame, kCardSize.y + 2 * kFrame}, kAccent);
    due->raycastTarget = false;
    sign.Dues.push_back(due);

    engine::Image* card = Image(window, Indexed("Day", i).c_str(), kCentre, {x, kCardY}, kCardSize, kCard);
    card->raycastTarget = false;
    GameObject& c = card->gameObject();
    Label(c, "Title", kTop, {0, -26}, {kCardSize.x, 34}, "DAY " + std::to_string(i + 1), 26)->bold = true;
    Icon(c, "Gift", kTop, {0, -118}, {130, 130}, pics::SignDay(i));
    // With coins to show, the diamonds move up from 52 to 72 and the coins take 34; without them
    // the single row sits between those heights.
    IconText(c, "Tickets", "Amount", kBottom, {8, reward.coins > 0 ? 72.0f : 52.0f}, {150, 32},
             pics::kDiamond, "x " + std::to_string(reward.tickets), 24)
        ->bold = true;
    if (reward.coins > 0)
        IconText(c, "Coins", "Amount", kBottom, {8, 34}, {150, 32}, pics::kCoin, std::to_string(reward.coins),
                 24)
            ->bold = true;

    // A day not yet open is greyed under a lock; a claimed day carries the stamp.
    engine::Image* lock =
        Image(c, Indexed("Locks", i).c_str(), kCentre, {0, 0}, kCardSize, Color(0, 0, 0, 0.55f));
    lock->raycastTarget = false;
    Icon(lock->gameObject(), "LockIcon", kTop, {0, -118}, {70, 70}, pics::kLock);
    sign.Locks.push_back(lock);

    // Added after the lock and as large as the card, so it draws over the card's contents and the
    // lock alike.
    engine::Image* claimed =
        Image(c, Indexed("Geteds", i).c_str(), kCentre, {0, 0}, kCardSize, Color(0.04f, 0.10f, 0.06f, 0.88f));
    claimed->raycastTarget = false;
    Icon(claimed->gameObject(), "Stamp", kCentre, {0, 14}, {120, 120}, pics::kSignClaimed);
    // The caption sits on a solid band over the amounts, so the two never read through each other.
    engine::Image* band = Image(claimed->gameObject(), "Band", kBottom, {0, 52}, {kCardSize.x - 16, 64},
                                Color::FromBytes(16, 40, 24));
    band->raycastTarget = false;
    Label(band->gameObject(), "Caption", kCentre, {0, 0}, {kCardSize.x, 30}, "CLAIMED", 24, kGood)->bold =
        true;
    sign.Geteds.push_back(claimed);
}

}  // namespace

void BuildSignScreen(GameObject& canvas) {
    pics::RegisterRewardPictures();
    auto* sign = canvas.AddComponent<Sign>();
    GameObject* root = Group(canvas, "Sign");
    sign->UIRoot = root;
    Page(*root, "Dim", kDim);  // takes the hits, so nothing behind the panel is pressed

    engine::Image* panel = Image(*root, "Panel", kCentre, {0, 0}, kWindowSize, kWindow);
    GameObject& window = panel->gameObject();
    Label(window, "Title", kTop, {0, -44}, {700, 56}, "DAILY GIFT", 44, kAccent)->bold = true;
    Label(window, "Hint", kTop, {0, -86}, {700, 28}, "A new gift every 24 hours, four in all.", 20, kSoft);
    // BuildCard only appends, so the lists must start empty for entry 0 to be day 1.
    sign->Dues.clear();
    sign->Locks.clear();
    sign->Geteds.clear();
    for (int i = 0; i < Sign::kRewards; ++i) BuildCard(window, *sign, i);

    sign->btnSign = Button(window, "btnSign", kBottom, {-130, 56}, {280, 70}, "CLAIM", kGood, 32);
    auto* pulse = sign->btnSign->gameObject().AddComponent<GiftAni>();
    // Finds the label that Button has already made, so the button must come first.
    pulse->txt = sign->btnSign->gameObject().GetComponentInChildren<engine::Text>();
    pulse->min = Color::white();
    pulse->tomax = Color::FromBytes(255, 226, 120);
    sign->txtNextSginTime = Label(window, "txtNextSginTime", kBottom, {170, 46}, {260, 44}, "", 38);
    sign->txtNextSginTime->bold = true;
    // The caption is a child of the countdown, so hiding or moving the countdown takes it along.
    Label(sign->txtNextSginTime->gameObject(), "Caption", kTop, {0, 22}, {260, 26}, "NEXT GIFT IN", 18,
          kSoft);
    sign->btnClose = Button(window, "btnClose", kTopRight, {-36, -36}, {52, 52}, "X", kButton, 26);
}

}  // namespace content
