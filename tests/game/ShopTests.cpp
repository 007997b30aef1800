// The shop and the purchase grants, run headless in the garage scene the game builds: the exchanges,
// the purchase requests of every button, the special-offer pick, the tabs, the ways in from the menu
// and the garage, and GameContext::GetDia for every product id and for ids that are none. Saved data
// is read back through PlayerPrefs, which is what the next start of the game reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/garage/GarageStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDriver.h"
#include "game/core/Car.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/progress/Player.h"
#include "game/progress/PlayerManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/MenuView.h"
#include "game/ui/ShopView.h"
#include "platform/purchase/PurchaseStore.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/game/GameFixture.h"

using engine::PlayerPrefs;
using engine::UiDriver;

namespace {

// Runs the game up to a garage scene with a live shop, which the cases drive by button clicks or
// by calling ShopView and GameContext directly. Results are read from three sides: the managers,
// the saved values, and the captured log, out of which Messages and Requests pick what the player
// was told and what the store was asked for. The log is cleared at the end of the set-up, so
// start-up lines don't count, and the cases clear it again just before the action they judge.
class ShopTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        Frames(1);
        ASSERT_TRUE(ShopView::Instance) << "the garage scene builds a shop";
        shop = ShopView::Instance;
        logged.clear();
    }

    static PlayerManager& Player() { return PlayerManager::Get(); }
    // Reaches an exact balance by spending all the player holds and then adding n. A failed
    // assertion here leaves this helper but not the calling test.
    static void SetTickets(int n) {
        ASSERT_TRUE(Player().GetTickets(Player().Tickets()));
        Player().AddTickets(n);
    }
    // Sets the ownership flags directly instead of going through GetDia, so no message or purchase
    // request is involved. Packs left out of the list keep the flag they had.
    static void Own(std::initializer_list<int> gifts) {
        for (int g : gifts) {
            if (g == 0) Player().Gift0(true);
            if (g == 1) Player().Gift1(true);
            if (g == 2) Player().Gift2(true);
        }
    }
    // What the player was told, in order (the "ui" lines ScreenButtons::Say writes with each message).
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        // rfind with position 0 is a starts-with test, and the 9 dropped characters are the length
        // of "message: ".
        for (const engine::LogLine& l : logged)
            if (l.tag == "ui" && l.message.rfind("message: ", 0) == 0) out.push_back(l.message.substr(9));
        return out;
    }
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        // The same filter for the "store" tag: "purchase requested: " is 20 characters long, so
        // what remains is the bare product id.
        for (const engine::LogLine& l : logged)
            if (l.tag == "store" && l.message.rfind("purchase requested: ", 0) == 0)
                out.push_back(l.message.substr(20));
        return out;
    }
    // A car's id doubles as its index in the list, so the caller must pass an id within range.
    static bool Locked(int car) { return CarManager::Get().cars[static_cast<size_t>(car)]->Locked(); }
    // Counts as not shown when the scene has no CarsView at all, so a false result does not prove
    // that the view exists.
    static bool GarageShown() { return CarsView::Instance && CarsView::Instance->IsShown(); }

    ShopView* shop = nullptr;
};

// ---- Exchanges and purchase requests -------------------------------------------------------------

TEST_F(ShopTest, TheExchangesSpendDiamondsForCoinsOrRefuseAndTheShopStaysOpen) {
    struct Row {
        int tickets, item;
        bool done;
        int ticketsAfter, coinsGained;
    };
    // Item 0 costs 5 diamonds for 2000 coins and item 1 costs 10 for 5000. Balances sit exactly on
    // a price, one below it and well above it: 23 - 5 leaves 18.
    const Row rows[] = {
        {5, 0, true, 0, 2000},    // exactly the price
        {9, 1, false, 9, 0},      // one short: refused, nothing taken
        {10, 1, true, 0, 5000},   // exactly the price of the second
        {4, 0, false, 4, 0},      // one short of the first
        {23, 0, true, 18, 2000},  // change left over
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("tickets " + std::to_string(r.tickets) + ", item " + std::to_string(r.item));
        SetTickets(r.tickets);
        // Coins pile up from row to row, so each row measures its gain from the balance it starts
        // with.
        const int coins = Player().Coins();
        shop->ShowShopNomalPanel(0);
        logged.clear();
        ASSERT_TRUE(UiDriver::Click("ShopView/btnShopItem" + std::to_string(r.item)));
        EXPECT_EQ(Player().Tickets(), r.ticketsAfter);
        EXPECT_EQ(Player().Coins(), coins + r.coinsGained);
        // The -1 default matters where the balance ends at 0: a default of 0 would let a value
        // that was not saved pass.
        EXPECT_EQ(PlayerPrefs::GetInt(Player::STR_TICKETS, -1), r.ticketsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(Player::STR_COINS, -1), coins + r.coinsGained);
        // The labels must follow at once, without reopening the shop. On a refusal they have to
        // show the unchanged balance.
        EXPECT_EQ(shop->txtPlayerTickets->text, std::to_string(r.ticketsAfter));
        EXPECT_EQ(shop->txtPlayerCoin->text, std::to_string(coins + r.coinsGained));
        EXPECT_EQ(Messages(),
                  r.done ? std::vector<std::string>{} : std::vector<std::string>{"NOT Enough Tickets"});
        EXPECT_TRUE(shop->IsNormalPageShown());
        EXPECT_TRUE(Requests().empty());
    }
}

TEST_F(ShopTest, ItemsOutsideTheTableDoNothing) {
    SetTickets(50);
    shop->ShowShopNomalPanel(0);
    const int coins = Player().Coins();
    logged.clear();
    // Valid items run from 0 to 9, so 10 is the first one past the end. The handlers are called
    // directly because no button carries these numbers.
    for (int item : {10, -1, 11, 1000}) {
        shop->OnBtnShopItem(item);
        shop->OnBtnGiftClick(item);
    }
    // Tried on the gift handler alone: 3 lies past the three packs but is a real shop item, which
    // would send a purchase request.
    shop->OnBtnGiftClick(3);
    EXPECT_EQ(Player().Tickets(), 50);
    EXPECT_EQ(Player().Coins(), coins);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(shop->IsNormalPageShown());
}

TEST_F(ShopTest, EachPaidButtonRequestsItsProductAndGrantsNothingItself) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"btnShopItem2", "30.diamonds"},
        {"btnShopItem3", "65.diamonds"},
        {"btnShopItem4", "100.diamonds"},
        {"btnShopItem5", "165.diamonds"},
        {"btnShopItem6", "255.diamonds"},
        {"btnShopItem7", "520.diamonds"},
        {"btnShopItem8", "888.diamonds"},
        {"btnShopItem9", "1800.diamonds"},
        {"btnGift0", "gift1"},
        {"btnGift1", "gift2"},
        {"btnGift2", "gift3"},
    };
    // Read once before the loop, since no click may change it: diamonds arrive through GetDia
    // after a purchase, not from the button.
    const int tickets = Player().Tickets();
    for (const auto& [button, product] : rows) {
        SCOPED_TRACE(button);
        // The pack buttons sit on tab 1 and the diamond buttons on tab 0, so the matching tab is
        // opened before the click.
        shop->ShowShopNomalPanel(button.rfind("btnGift", 0) == 0 ? 1 : 0);
        logged.clear();
        ASSERT_TRUE(UiDriver::Click("ShopView/" + button));
        // Comparing the whole list also catches a second request from the same click. Gift buttons
        // count from 0 and product ids from 1, so btnGift0 asks for gift1.
        EXPECT_EQ(Requests(), std::vector<std::string>{product});
        EXPECT_EQ(Player().Tickets(), tickets);
        EXPECT_TRUE(shop->IsNormalPageShown());
    }
    // Starts at 1 because car 0 is in no pack, so its lock says nothing about a grant.
    for (int car = 1; car < static_cast<int>(CarManager::Get().cars.size()); ++car)
        EXPECT_TRUE(Locked(car)) << car;
}

TEST_F(ShopTest, AnOwnedPackCannotBeBoughtFromTheGiftTab) {
    Own({1});
    shop->ShowShopNomalPanel(1);
    EXPECT_TRUE(shop->btnGift[0]->interactable);
    EXPECT_FALSE(shop->btnGift[1]->interactable);
    EXPECT_TRUE(shop->btnGift[2]->interactable);
    EXPECT_EQ(shop->txtGiftState[1]->text, "OWNED");
    EXPECT_EQ(shop->txtGiftState[2]->text, "BUY");
    logged.clear();
    // The click's result is left unchecked because the button is not interactable; what counts is
    // that no request reaches the store.
    UiDriver::Click("ShopView/btnGift1");
    EXPECT_TRUE(Requests().empty());
}

// ---- The special offer ---------------------------------------------------------------------------

TEST_F(ShopTest, TheSpecialOfferPicksOnlyAPackThePlayerLacks) {
    struct Row {
        std::initializer_list<int> owned;
        int index;
        bool buyable;
        const char* price;
    };
    const Row rows[] = {
        {{0, 2}, 1, true, "9.99$"},      // the one missing pack, every time
        {{0, 1, 2}, 0, false, "5.99$"},  // none missing: the first, not for sale
        {{1, 2}, 0, true, "5.99$"},
        {{0, 1}, 2, true, "99.99$"},
    };
    // All rows share one game, so the three flags are cleared before each row sets its own.
    // Otherwise the second row, which owns every pack, would leave nothing to offer in the rows
    // after it.
    for (const Row& r : rows) {
        for (int g : {0, 1, 2}) {
            if (g == 0) Player().Gift0(false);
            if (g == 1) Player().Gift1(false);
            if (g == 2) Player().Gift2(false);
        }
        Own(r.owned);
        // The pick can differ from one opening to the next, so a single correct result proves
        // little. Twelve openings per row give a pick that ignores ownership many chances to show
        // up.
        for (int open = 0; open < 12; ++open) {
            shop->ShowShopimgSpecialPanel();
            ASSERT_TRUE(shop->IsSpecialPageShown());
            EXPECT_EQ(shop->specialIndex, r.index);
            EXPECT_EQ(shop->btnBuy->interactable, r.buyable);
            EXPECT_EQ(shop->txtPrice->text, r.price);
            // The picture has to match the index too: specials is ordered by gift index, not by
            // position among the missing packs.
            EXPECT_EQ(shop->imgSpecialItem->sprite, shop->specials[static_cast<size_t>(r.index)]);
        }
    }
}

TEST_F(ShopTest, TheRollIndexesThePacksNotOwnedInOrder) {
    Own({1});
    // With pack 1 owned the missing ones are {0, 2}, and a position wraps around that list of two.
    // Position 2 comes back to the first entry, pack 0, and -1 steps back to the last, pack 2. In
    // C++ -1 % 2 is -1, so a bare remainder would not be a valid index.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 2}, {2, 0}, {-1, 2}};  // position -> gift index
    shop->ShowShopimgSpecialPanel();
    for (const auto& [position, gift] : rows) {
        shop->UpdateSpecialInfo(position);
        EXPECT_EQ(shop->specialIndex, gift) << position;
    }
    // With nothing owned, repeated openings come to offer each pack.
    Player().Gift1(false);
    // A set ignores order and repeats. If the three packs are equally likely, the chance that
    // sixty openings miss one of them is below one in a billion.
    std::set<int> offered;
    for (int open = 0; open < 60; ++open) {
        shop->ShowShopimgSpecialPanel();
        offered.insert(shop->specialIndex);
    }
    EXPECT_EQ(offered, (std::set<int>{0, 1, 2}));
}

TEST_F(ShopTest, BuyRequestsThePackOnOffer) {
    // Owning packs 0 and 2 leaves index 1 as the sole possible offer, which makes the expected
    // product id, gift2, certain despite the varying pick.
    Own({0, 2});
    shop->ShowShopimgSpecialPanel();
    logged.clear();
    ASSERT_TRUE(UiDriver::Click("ShopView/btnBuy"));
    EXPECT_EQ(Requests(), std::vector<std::string>{"gift2"});
}

// ---- Tabs and the ways in and out ----------------------------------------------------------------

TEST_F(ShopTest, TheTabsShowOneContentAndTintTheOtherSwitch) {
    // Reads the colour from the button's target graphic, which is where the shop marks the tab
    // that is not showing.
    const auto tint = [](engine::Button* b) { return b->targetGraphic->color; };
    const engine::Color grey(0.31764707f, 0.31764707f, 0.31764707f, 0.7176471f);
    shop->ShowShopNomalPanel(1);
    EXPECT_TRUE(shop->imgShopGift->activeSelf());
    EXPECT_FALSE(shop->imgShopDiamond->activeSelf());
    EXPECT_EQ(tint(shop->btnShowDiamond), grey);
    EXPECT_EQ(tint(shop->btnShowGift), engine::Color::white());

    // The switch must work in both directions: the grey moves to the other button and the first
    // one returns to white.
    ASSERT_TRUE(UiDriver::Click("ShopView/btnShowDiamond"));
    EXPECT_TRUE(shop->imgShopDiamond->activeSelf());
    EXPECT_FALSE(shop->imgShopGift->activeSelf());
    EXPECT_EQ(tint(shop->btnShowGift), grey);
    EXPECT_EQ(tint(shop->btnShowDiamond), engine::Color::white());

    // Another value keeps the tab that was showing.
    shop->HidePanel();
    // 7 names no tab, so the diamond tab chosen before the shop was hidden must come back. The
    // same is tried with -1 after switching to gifts, so a fixed fallback tab would fail one of
    // the two checks.
    shop->ShowShopNomalPanel(7);
    EXPECT_TRUE(shop->imgShopDiamond->activeSelf());
    ASSERT_TRUE(UiDriver::Click("ShopView/btnShowGift"));
    shop->HidePanel();
    shop->ShowShopNomalPanel(-1);
    EXPECT_TRUE(shop->imgShopGift->activeSelf());
}

TEST_F(ShopTest, OpeningHidesTheGarageAndItsCarAndClosingOpensTheGarage) {
    ASSERT_TRUE(CarsView::Instance);
    // The garage is opened first, so that the shop has something to hide and its own button can be
    // clicked.
    CarsView::Instance->ShowPanel();
    ASSERT_TRUE(UiDriver::Click("CarsView/btnOpenShopPanel2"));
    EXPECT_TRUE(shop->IsNormalPageShown());
    EXPECT_FALSE(shop->imgSpecial->activeSelf());
    EXPECT_FALSE(GarageShown());
    EXPECT_FALSE(shop->CarPos->activeInHierarchy());
    EXPECT_EQ(shop->txtPlayerCoin->text, std::to_string(Player().Coins()));
    EXPECT_EQ(shop->txtPlayerTickets->text, std::to_string(Player().Tickets()));

    // The two passes start from different pages. btnClose leaves the normal page opened above; the
    // pass then opens the special page through the garage's gift button, and btnBack has to close
    // that one.
    for (const char* close : {"ShopView/btnClose", "ShopView/btnBack"}) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(UiDriver::Click(close));
        EXPECT_FALSE(shop->IsShown());
        EXPECT_TRUE(GarageShown());
        // The car's display spot is checked along with the view, since closing the shop has to
        // restore both.
        EXPECT_TRUE(shop->CarPos->activeInHierarchy());
        ASSERT_TRUE(UiDriver::Click("CarsView/btnGift"));
        EXPECT_TRUE(shop->IsSpecialPageShown());
        EXPECT_FALSE(shop->imgNomal->activeSelf());
        EXPECT_FALSE(GarageShown());
    }
}

TEST_F(ShopTest, PlayOffersTheMissingPacksOnTheFirstThreePressesOnly) {
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        // Pressing Play hides the menu, so it has to be shown again before each press.
        MenuView::Instance->Show();
        ASSERT_TRUE(UiDriver::Click("MenuView/btnPlay"));
        EXPECT_FALSE(MenuView::Instance->IsShown());
        EXPECT_EQ(shop->IsSpecialPageShown(), press <= 3);
        EXPECT_EQ(GarageShown(), press > 3);
        // Presses 1 to 3 end in the shop, and closing it must lead to the garage. Press 4 goes
        // straight to the garage, so there is nothing to close.
        if (shop->IsShown()) {
            ASSERT_TRUE(UiDriver::Click("ShopView/btnClose"));
            EXPECT_TRUE(GarageShown());
        }
        // Hidden again so that the next press starts without a garage; otherwise press 4 would
        // find one already showing, whatever the button did.
        CarsView::Instance->Hide();
    }
}

TEST_F(ShopTest, PlayWithEveryPackOwnedOpensTheGarage) {
    Own({0, 1, 2});
    MenuView::Instance->Show();
    ASSERT_TRUE(UiDriver::Click("MenuView/btnPlay"));
    EXPECT_FALSE(shop->IsShown());
    EXPECT_TRUE(GarageShown());
    // The counter reads 1 after this single press although no offer was shown.
    EXPECT_EQ(GameMgr::Get().showGiftNum, 1);
}

TEST_F(ShopTest, AReturnWithTheGiftOfferOpensTheSpecialPage) {
    // The flag must be set before the load, because the garage scene decides which panel to open
    // while it starts.
    GameMgr::bp = BackPanel::Gift;
    ASSERT_TRUE(engine->LoadSceneNow("Garage"));
    Frames(1);
    ASSERT_TRUE(ShopView::Instance);
    // Read through Instance because the fixture's shop pointer was taken from the garage loaded
    // before this one.
    EXPECT_TRUE(ShopView::Instance->IsSpecialPageShown());
    EXPECT_FALSE(MenuView::Instance->IsShown());
    EXPECT_FALSE(GarageShown());
}

TEST_F(ShopTest, UpdateShopInfoRefreshesOnlyAnOpenShopsShownPage) {
    shop->ShowShopNomalPanel(1);
    // Coins and ownership change behind an open page. Neither call is expected to redraw the shop;
    // UpdateShopInfo does that.
    Player().AddCoins(250);
    Own({2});
    shop->UpdateShopInfo();
    EXPECT_EQ(shop->txtPlayerCoin->text, std::to_string(Player().Coins()));
    EXPECT_FALSE(shop->btnGift[2]->interactable);

    // Packs 0 and 1 are still missing here, so the page opens with something for sale. Once both
    // are owned, the refresh has to fall back to index 0 and disable the buy button.
    shop->ShowShopimgSpecialPanel();
    Own({0, 1});
    shop->UpdateShopInfo();
    EXPECT_EQ(shop->specialIndex, 0) << "every pack owned now";
    EXPECT_FALSE(shop->btnBuy->interactable);

    shop->HidePanel();
    // One more coin makes the balance differ from the last text drawn, so an unwanted refresh of
    // the closed shop would make the two equal and fail the check.
    Player().AddCoins(1);
    shop->UpdateShopInfo();
    EXPECT_NE(shop->txtPlayerCoin->text, std::to_string(Player().Coins())) << "a closed shop is left alone";
}

// ---- Grants --------------------------------------------------------------------------------------

struct Grant {
    // Passed to GetDia as it stands and also turned into the name of the test case, so ids must
    // stay distinct after punctuation is replaced.
    const char* id;
    int diamonds;  // gained
    bool removeAds;
    int gift;                   // pack flag set, -1 none
    std::vector<int> unlocked;  // car ids unlocked
    // Compared with the whole text after "message: ", so a change of wording in the game has to be
    // repeated here.
    const char* message;
    // Also decides the garage: a grant that closes the shop must open the garage, and one that
    // doesn't must leave the garage hidden.
    bool closesShop;
};

// GoogleTest finds this function through the type's namespace. Without it, a failing case would
// show the struct as raw bytes instead of the product id.
void PrintTo(const Grant& g, std::ostream* os) {
    *os << g.id;
}

const std::vector<Grant>& GrantTable() {
    // Pack ids are one above their flag index: gift3 sets flag 2. It unlocks cars 1 to 10, so its
    // list includes the cars of the two smaller packs, yet it must not set their flags.
    static const std::vector<Grant> rows = {
        {"30.diamonds", 30, false, -1, {}, "Get 30 Diamonds", true},
        {"65.diamonds", 65, false, -1, {}, "Get 65 Diamonds", true},
        {"100.diamonds", 100, false, -1, {}, "Get 100 Diamonds", true},
        {"165.diamonds", 165, false, -1, {}, "Get 165 Diamonds", true},
        {"255.diamonds", 255, false, -1, {}, "Get 255 Diamonds", true},
        {"520.diamonds", 520, false, -1, {}, "Get 520 Diamonds", true},
        {"888.diamonds", 888, false, -1, {}, "Get 888 Diamonds", true},
        {"1800.diamonds", 1800, false, -1, {}, "Get 1800 Diamonds", true},
        {"removeads", 0, true, -1, {}, "RemoveAds successfully", false},
        {"gift1", 0, false, 0, {4, 6}, "Get gift", true},
        {"gift2", 0, false, 1, {5, 9, 10}, "Get gift", true},
        {"gift3", 0, false, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "Get gift", true},
    };
    return rows;
}

// Any number other than 0 or 1 reads the third flag, so callers have to stay within 0 to 2.
bool GiftFlag(int gift) {
    return gift == 0   ? PlayerManager::Get().Gift0()
           : gift == 1 ? PlayerManager::Get().Gift1()
                       : PlayerManager::Get().Gift2();
}
// A row without a pack has gift -1, which would fall through to the third key. The caller
// therefore checks for gift >= 0 first.
const char* GiftKey(int gift) {
    return gift == 0 ? Player::STR_GIFT0 : gift == 1 ? Player::STR_GIFT1 : Player::STR_GIFT2;
}

// WithParamInterface adds just the parameter. TestWithParam would bring a second ::testing::Test
// base beside the one ShopTest already has.
class ShopGrantTest : public ShopTest, public ::testing::WithParamInterface<Grant> {};

TEST_P(ShopGrantTest, GrantsExactlyItsRowAndSaysSo) {
    const Grant& g = GetParam();
    const int tickets = Player().Tickets();
    // Opened first, so that both a grant that closes the shop and one that leaves it open can be
    // told apart afterwards.
    shop->ShowShopNomalPanel(0);
    logged.clear();
    GameContext::gameContext->GetDia(g.id);

    EXPECT_EQ(Messages(), std::vector<std::string>{g.message});
    EXPECT_EQ(Player().Tickets(), tickets + g.diamonds);
    // The default is the old balance, because a row that gives no diamonds need not have written
    // the key. For a diamond row an unwritten key still fails: the old balance is not the old
    // balance plus 30.
    EXPECT_EQ(PlayerPrefs::GetInt(Player::STR_TICKETS, tickets), tickets + g.diamonds);
    EXPECT_EQ(Player().RemoveAds(), g.removeAds);
    // With gift at -1 no index matches, so all three flags are expected to be off.
    for (int gift = 0; gift < 3; ++gift) EXPECT_EQ(GiftFlag(gift), gift == g.gift) << "gift flag " << gift;
    // Checks every car but 0 in both directions: the listed ones must be open and the rest still
    // locked.
    for (int car = 1; car < static_cast<int>(CarManager::Get().cars.size()); ++car) {
        const bool unlocked = std::find(g.unlocked.begin(), g.unlocked.end(), car) != g.unlocked.end();
        EXPECT_EQ(Locked(car), !unlocked) << "car " << car;
        if (unlocked) {
            // The saved text is the opposite of what the key suggests: "false" marks an unlocked
            // car. The default "absent" keeps a missing key from passing as one.
            EXPECT_EQ(PlayerPrefs::GetString(Car::STR_CARACTIVE + std::to_string(car), "absent"), "false")
                << "car " << car;
        }
    }
    EXPECT_EQ(shop->IsShown(), !g.closesShop);
    EXPECT_EQ(GarageShown(), g.closesShop);
    if (g.closesShop) {
        EXPECT_TRUE(shop->CarPos->activeInHierarchy());
    }
    // A grant is the end of a purchase, so it must not send a new request to the store.
    EXPECT_TRUE(Requests().empty());
}

// The game may be killed the moment the message shows: whatever the message announces must already
// be in the saved data then. The sink reads the store when the message line is written.
TEST_P(ShopGrantTest, TheGrantIsSavedBeforeTheMessageShows) {
    const Grant& g = GetParam();
    const int tickets = Player().Tickets();
    shop->ShowShopimgSpecialPanel();
    bool seen = false;
    // Declared before the sink is installed because the lambda captures it by reference. SetSink
    // fills it with the previous sink, which the lambda reads later, when a line arrives.
    engine::Log::Sink outer;
    outer = engine::Log::SetSink([&](const engine::LogLine& line) {
        if (line.tag == "ui" && line.message == std::string("message: ") + g.message) {
            seen = true;
            EXPECT_EQ(PlayerPrefs::GetInt(Player::STR_TICKETS, tickets), tickets + g.diamonds);
            // The default "false" covers products that do not touch this key, while removeads must
            // have written "true" by now.
            EXPECT_EQ(PlayerPrefs::GetString(Player::STR_REMOVE_ADS, "false"),
                      g.removeAds ? "true" : "false");
            if (g.gift >= 0) {
                EXPECT_EQ(PlayerPrefs::GetString(GiftKey(g.gift), "false"), "true");
            }
            for (int car : g.unlocked)
                EXPECT_EQ(PlayerPrefs::GetString(Car::STR_CARACTIVE + std::to_string(car), "absent"), "false")
                    << "car " << car;
        }
        // Passes each line on, so the fixture's capture keeps working while this sink is in place.
        // The test guards against an empty previous sink, which would throw when called.
        if (outer) outer(line);
    });
    GameContext::gameContext->GetDia(g.id);
    // Must happen before the test returns: the installed lambda refers to local variables that are
    // gone after that.
    engine::Log::SetSink(std::move(outer));
    // The checks above run inside the sink, so without this a grant that said nothing would pass
    // with none of them made.
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(EveryProduct, ShopGrantTest, ::testing::ValuesIn(GrantTable()),
                         [](const ::testing::TestParamInfo<Grant>& row) {
                             // Test names allow letters, digits and underscores, so "30.diamonds"
                             // becomes "30_diamonds".
                             std::string name;
                             // The cast to unsigned char is needed because std::isalnum is
                             // undefined for negative values, which a plain char can hold.
                             for (char c : std::string(row.param.id))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(ShopTest, AnIdThatIsNoProductGrantsNothingAndSaysNothing) {
    shop->ShowShopimgSpecialPanel();
    const int tickets = Player().Tickets();
    logged.clear();
    // Ids must match in full: wrong case, a space before or after, swapped parts and a bare number
    // are all near misses of real products. A lookup that trimmed, folded case or compared
    // prefixes would grant something here.
    for (const char* id : {"Gift1", "GIFT2", "RemoveAds", "30.Diamonds", "gift4", "gift", "", "30.diamonds ",
                           " removeads", "diamonds30", "1800"})
        GameContext::gameContext->GetDia(id);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Player().Tickets(), tickets);
    EXPECT_FALSE(Player().RemoveAds());
    EXPECT_FALSE(Player().Gift0() || Player().Gift1() || Player().Gift2());
    for (int car = 1; car < static_cast<int>(CarManager::Get().cars.size()); ++car)
        EXPECT_TRUE(Locked(car)) << car;
    // A real pack or diamond grant would have closed the shop, so the page still showing is one
    // more sign that nothing ran.
    EXPECT_TRUE(shop->IsSpecialPageShown());
}

TEST_F(ShopTest, DiamondsGrantedWithTheShopClosedOpenTheGarage) {
    // States the starting point: this grant has no shop to close and must open the garage all the
    // same.
    ASSERT_FALSE(shop->IsShown());
    const int tickets = Player().Tickets();
    GameContext::gameContext->GetDia("1800.diamonds");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Get 1800 Diamonds"});
    EXPECT_EQ(Player().Tickets(), tickets + 1800);
    EXPECT_TRUE(GarageShown());
    // The garage has its own ticket label, which must already include the new diamonds when it
    // opens.
    EXPECT_EQ(CarsView::Instance->txtPlayerTickets->text, std::to_string(tickets + 1800));
}

TEST_F(ShopTest, RemoveAdsTwiceStaysRemovedAndSaysSoTwice) {
    // The garage is drawn once while ads are still on, so its button has to be hidden by the grant
    // itself.
    CarsView::Instance->ShowPanel();
    shop->ShowShopNomalPanel(0);
    logged.clear();
    for (int i = 0; i < 2; ++i) {
        GameContext::gameContext->GetDia("removeads");
        EXPECT_TRUE(Player().RemoveAds());
        EXPECT_FALSE(CarsView::Instance->btnRemoveAds->gameObject().activeSelf());
        EXPECT_TRUE(shop->IsNormalPageShown()) << "the shop stays open";
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"RemoveAds successfully", "RemoveAds successfully"}));
    // Drawing the garage afresh must not bring the button back.
    CarsView::Instance->ShowPanel();
    EXPECT_FALSE(CarsView::Instance->btnRemoveAds->gameObject().activeSelf());
}

TEST_F(ShopTest, AGiftGrantedAgainChangesNothingButSaysSoAgain) {
    GameContext::gameContext->GetDia("gift2");
    // Opened between the two grants, both to see the owned pack's button and to give the second
    // grant a shop to close.
    shop->ShowShopNomalPanel(1);
    EXPECT_FALSE(shop->btnGift[1]->interactable) << "the owned pack's button";
    logged.clear();
    GameContext::gameContext->GetDia("gift2");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Get gift"});
    EXPECT_TRUE(Player().Gift1());
    EXPECT_FALSE(Player().Gift0());
    for (int car : {5, 9, 10}) EXPECT_FALSE(Locked(car)) << car;
    // Car 4 belongs to gift1 and gift3 but not to gift2, so a grant that unlocked too much would
    // show here.
    EXPECT_TRUE(Locked(4));
    EXPECT_TRUE(GarageShown());
}

// The game killed the moment the grant's message is said (no teardown, nothing flushed after):
// the next start reads the grant from the saved game on disk.
TEST(ShopKillTest, AGameKilledAtTheGrantsMessageKeepsTheGrant) {
    struct Row {
        const char* id;
        const char* message;
        std::vector<std::pair<std::string, std::string>> strings;  // saved key -> text
        // A new player starts with 10 tickets, so the expected totals are written as 10 plus the
        // grant. Rows that give no diamonds must keep the 10.
        int tickets;
    };
    const Row rows[] = {
        {"30.diamonds", "Get 30 Diamonds", {}, 10 + 30},
        {"1800.diamonds", "Get 1800 Diamonds", {}, 10 + 1800},
        {"gift2",
         "Get gift",
         {{"STR_GIFT1", "true"}, {"C.active5", "false"}, {"C.active9", "false"}, {"C.active10", "false"}},
         10},
        {"removeads", "RemoveAds successfully", {{"STR_REMOVE_ADS", "true"}}, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // A fresh directory for each row, so one grant's saved data can't satisfy the next. It is
        // made outside the death test because the child writes to it and the parent reads it
        // afterwards.
        engine::storage_test::ScratchDir dir;
        // The block runs in a child process and its exit code tells what happened: 3 if a scene
        // failed to load, 4 if GetDia returned without the message, 9 if the message was said. The
        // test accepts 9 alone.
        EXPECT_EXIT(
            {
                GameProcess game(ProcessConfig(ProcessMode::Headless).SavedIn(dir.path()));
                if (!game.engine().LoadSceneNow(0) || !game.engine().LoadSceneNow("Garage")) std::_Exit(3);
                PlayerManager::Get().AddTickets(0);  // the new player's balance, stored
                const std::string said = std::string("message: ") + r.message;
                engine::Log::SetSink([said](const engine::LogLine& line) {
                    // std::_Exit ends the process inside the log call, with no destructors or exit
                    // handlers, so a value still waiting to be written at that point is lost.
                    if (line.tag == "ui" && line.message == said) std::_Exit(9);
                });
                GameContext::gameContext->GetDia(r.id);
                std::_Exit(4);  // the message never came
            },
            ::testing::ExitedWithCode(9), "");
        // Opened after the child has ended, so whatever is found here came from the file and not
        // from the memory of a running game.
        auto saved = engine::KeyValueStore::Open(dir.path() / engine::KeyValueStore::kFileName);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->GetInt(Player::STR_TICKETS, -1), r.tickets);
        // The rows spell the keys out as text instead of using the game's constants, so renaming a
        // key, which would orphan existing saves, fails here.
        for (const auto& [key, text] : r.strings) EXPECT_EQ(saved->GetString(key, "absent"), text) << key;
    }
}

// ---- Through the purchase store ------------------------------------------------------------------

class ShopStoreTest : public ShopTest {
protected:
    // The garage again, with the store answering its dialog as `answer`.
    void Reload(platform::DialogAnswer answer) {
        // Set before the scene is loaded, so that the store created with the new garage already
        // has the answer.
        content::GarageStore::options.answer = answer;
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        Frames(5);  // the store's initialisation is answered on a later frame
        // The load built a new garage, so the pointer taken in SetUp has to be replaced before a
        // case uses it.
        shop = ShopView::Instance;
        ASSERT_TRUE(shop);
        logged.clear();
    }
};

TEST_F(ShopStoreTest, ABoughtDiamondPackIsGrantedOnceAndClosesTheShopIntoTheGarage) {
    Reload(platform::DialogAnswer::Buy);
    const int tickets = Player().Tickets();
    shop->ShowShopNomalPanel(0);
    ASSERT_TRUE(UiDriver::Click("ShopView/btnShopItem3"));
    // The request, the dialog's answer and the grant are spread over frames, so the result is not
    // there right after the click.
    Frames(30);
    // The store's own lines (tag "store") and then the grant's message, in that order.
    std::vector<std::string> said;
    // Keeps the store's lines and the player's messages in one list, since Messages and Requests
    // would lose the order between them.
    for (const engine::LogLine& l : logged)
        if (l.tag == "store" || (l.tag == "ui" && l.message.rfind("message: ", 0) == 0))
            said.push_back(l.message);
    const std::vector<std::string> expected = {
        "Receipt is valid. Contents:", "productReceipt.productID:65.diamonds", "message: Get 65 Diamonds"};
    // Each search starts where the last one stopped, so other lines may come in between but the
    // order must hold. After a miss the position is the end, and the remaining searches fail too.
    auto at = said.begin();
    for (const std::string& line : expected) {
        at = std::find(at, said.end(), line);
        EXPECT_NE(at, said.end()) << line << " in order, in " << ::testing::PrintToString(said);
    }
    EXPECT_EQ(Player().Tickets(), tickets + 65);
    EXPECT_EQ(PlayerPrefs::GetInt(Player::STR_TICKETS, -1), tickets + 65);
    EXPECT_FALSE(shop->IsShown());
    EXPECT_TRUE(GarageShown());
    // A further 120 frames give a repeated delivery time to arrive, which would raise the balance
    // by 65 again.
    Frames(120);
    EXPECT_EQ(Player().Tickets(), tickets + 65) << "granted once";
}

TEST_F(ShopStoreTest, TheOfferBoughtInTheStoresDialogUnlocksItsCars) {
    Reload(platform::DialogAnswer::Ask);
    // Leaves pack 1 as the only one to offer, so the cars expected below, 5, 9 and 10, are known
    // in advance.
    Own({0, 2});
    shop->ShowShopimgSpecialPanel();
    ASSERT_TRUE(UiDriver::Click("ShopView/btnBuy"));
    // With the answer Ask the store waits for a click, and its dialog needs some frames to appear
    // before its button can be pressed.
    Frames(5);
    ASSERT_TRUE(UiDriver::Click(platform::PurchaseStore::kBuyButton));
    Frames(30);
    EXPECT_TRUE(Player().Gift1());
    for (int car : {5, 9, 10}) EXPECT_FALSE(Locked(car)) << car;
    // Packs 0 and 2 were marked as owned by flag alone, which unlocks no cars. Car 4 belongs to
    // both and so must still be locked.
    EXPECT_TRUE(Locked(4));
    const std::vector<std::string> told = Messages();
    EXPECT_NE(std::find(told.begin(), told.end(), "Get gift"), told.end()) << ::testing::PrintToString(told);
    EXPECT_FALSE(shop->IsShown());
    EXPECT_TRUE(GarageShown());
}

TEST_F(ShopStoreTest, ACancelledPurchaseKeepsTheShopAsItWas) {
    // The store answers with a cancel on its own, so the frames below cover the whole exchange
    // without a dialog click.
    Reload(platform::DialogAnswer::Cancel);
    const int tickets = Player().Tickets();
    shop->ShowShopNomalPanel(1);
    ASSERT_TRUE(UiDriver::Click("ShopView/btnGift2"));
    Frames(30);
    EXPECT_TRUE(shop->IsNormalPageShown());
    // The tab is checked as well as the page: a shop that was closed and reopened on the diamonds
    // would pass the line above.
    EXPECT_TRUE(shop->imgShopGift->activeSelf());
    EXPECT_FALSE(Player().Gift2());
    EXPECT_EQ(Player().Tickets(), tickets);
    EXPECT_EQ(shop->txtPlayerTickets->text, std::to_string(tickets));
}

// ---- Wiring --------------------------------------------------------------------------------------

TEST_F(ShopTest, AShopMissingAWidgetStopsWithTheFieldToSet) {
    struct Case {
        const char* message;
        // Clears one field of an otherwise complete copy, so the message can name just that field.
        // Array entries are reported with their index, as in btnShopItem7.
        std::function<void(ShopView&)> unwire;
    };
    const Case cases[] = {
        {"ShopView.btnBuy is not wired", [](ShopView& v) { v.btnBuy = nullptr; }},
        {"ShopView.btnShopItem7 is not wired", [](ShopView& v) { v.btnShopItem[7] = nullptr; }},
        {"ShopView.btnGift2 is not wired", [](ShopView& v) { v.btnGift[2] = nullptr; }},
        {"ShopView.CarPos is not wired", [](ShopView& v) { v.CarPos = nullptr; }},
    };
    // A read-only view of the working shop, from which the copies take their widgets; it has to
    // stay complete for the next case.
    const ShopView& wired = *shop;
    for (const Case& c : cases) {
        // The copy is built in a child process that is expected to die, so neither it nor its
        // missing field reaches the scene in the parent. A field newly required by ShopView must
        // be added to the list of assignments, or the stop may name that field instead of the one
        // removed.
        EXPECT_DEATH(
            {
                engine::BuildScope scope;
                auto* copy = engine::GameObject::Create("ShopCopy")->AddComponent<ShopView>();
                copy->UIRoot = wired.UIRoot;
                copy->btnBack = wired.btnBack;
                copy->btnClose = wired.btnClose;
                copy->btnShopItem = wired.btnShopItem;
                copy->btnGift = wired.btnGift;
                copy->btnShowGift = wired.btnShowGift;
                copy->btnShowDiamond = wired.btnShowDiamond;
                copy->imgNomal = wired.imgNomal;
                copy->imgShopGift = wired.imgShopGift;
                copy->imgShopDiamond = wired.imgShopDiamond;
                copy->imgSpecial = wired.imgSpecial;
                copy->imgSpecialItem = wired.imgSpecialItem;
                copy->btnBuy = wired.btnBuy;
                copy->txtPrice = wired.txtPrice;
                copy->txtPlayerTickets = wired.txtPlayerTickets;
                copy->txtPlayerCoin = wired.txtPlayerCoin;
                copy->CarPos = wired.CarPos;
                c.unwire(*copy);
            },
            c.message);
    }
}

}  // namespace
