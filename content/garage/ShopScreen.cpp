/*
 * Builds the shop's widgets once and stores the buttons, texts and page groups in a ShopView
 * component, which the builders share. BuildShopScreen makes that component and the root, then
 * hands both to one builder per page, which lay out tabs and cards through smaller helpers.
 * Amounts and unlock lines are read from ShopView, GameData and CarTitle while building. Order
 * matters: a group must be built before it is hidden, and the top bar comes last so it lies over
 * both pages.
 */
#include "content/garage/ShopScreen.h"

#include <array>
#include <string>

#include "content/garage/CarTitle.h"
#include "content/garage/GarageLayout.h"
#include "content/garage/GaragePictures.h"
#include "content/garage/ShopPictures.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "game/core/GameData.h"
#include "game/ui/ShopView.h"

namespace content {

using namespace content::ui;
using namespace content::garage;
using engine::GameObject;
namespace pics = content::pictures;

namespace {

// Display prices of the eight diamond packs, in item order (what the store charges is the store's).
const std::array<const char*, 8> kDiamondPrices = {"0.99$", "1.99$",  "2.99$",  "4.99$",
                                                   "6.99$", "12.99$", "19.99$", "39.99$"};
// Indexed by gift number. A gift count raised without a name added would leave a null pointer at
// the end, which std::string cannot be built from.
const std::array<const char*, ShopView::kGiftCount> kGiftNames = {"STARTER PACK", "SPEED PACK", "ALL CARS"};

// The packs sit 242 apart across and 240 down, which leaves gaps of 20 both ways; a new size here
// needs new steps in BuildDiamondTab.
constexpr engine::Vector2 kPackCard{222, 220};
constexpr engine::Vector2 kExchangeCard{240, 220};
constexpr engine::Vector2 kGiftCard{380, 470};

engine::Text* Bold(GameObject& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size,
                   const std::string& text, int fontSize, Color color = Color::white()) {
    engine::Text* t = Label(parent, name, anchor, at, size, text, fontSize, color);
    t->bold = true;
    return t;
}

// A coloured strip across the foot of a card that carries its price; it takes no hits, so a press
// on it is a press on the card.
GameObject& PriceStrip(GameObject& card, float width, Color color) {
    engine::Image* strip = Image(card, "PriceStrip", kBottom, {0, 26}, {width - 28, 40}, color);
    strip->raycastTarget = false;
    return strip->gameObject();
}

// ---- Top bar ------------------------------------------------------------------------------------

void BuildTopBar(GameObject& root, ShopView& shop) {
    Image(root, "TopBar", kTop, {0, -kTopBarHeight * 0.5f}, {1280, kTopBarHeight}, kTopBar)->raycastTarget =
        false;
    shop.btnBack = Button(root, "btnBack", kTopLeft, {62, -36}, {100, 50}, "< BACK", kButton, 20);
    Bold(root, "Title", kTop, {0, -36}, {300, 50}, "SHOP", 38, kAccent);

    engine::Image* coins = Image(root, "CoinWallet", kTopLeft, {240, -36}, {200, 46}, Color(0, 0, 0, 0.5f));
    coins->raycastTarget = false;
    shop.txtPlayerCoin = IconText(coins->gameObject(), "Coins", "txtPlayerCoin", kLeft, {96, 0}, {180, 38},
                                  pics::kCoin, "0", 26);
    shop.txtPlayerCoin->bold = true;
    engine::Image* diamonds =
        Image(root, "DiamondWallet", kTopLeft, {432, -36}, {160, 46}, Color(0, 0, 0, 0.5f));
    diamonds->raycastTarget = false;
    // What the field calls tickets the player sees as diamonds, as the picture beside the number
    // shows.
    shop.txtPlayerTickets = IconText(diamonds->gameObject(), "Diamonds", "txtPlayerTickets", kLeft, {76, 0},
                                     {140, 38}, pics::kDiamond, "0", 26);
    shop.txtPlayerTickets->bold = true;

    shop.btnClose = Button(root, "btnClose", kTopRight, {-46, -36}, {60, 50}, "X", kDanger, 26);
}

// ---- Diamond tab --------------------------------------------------------------------------------

void BuildExchange(GameObject& page, ShopView& shop, int item, Vector2 at) {
    // Read from ShopView's own table, so a changed rate shows here by itself. The item must be
    // below kExchanges.size().
    const ShopView::Exchange& deal = ShopView::kExchanges[static_cast<size_t>(item)];
    const std::string name = "btnShopItem" + std::to_string(item);
    engine::Button* card = Button(page, name.c_str(), kCentre, at, kExchangeCard, "", kCard);
    shop.btnShopItem[static_cast<size_t>(item)] = card;
    GameObject& c = card->gameObject();
    Icon(c, "Coins", kTop, {0, -60}, {120, 96}, pics::kCoinStack);
    Bold(c, "Amount", kTop, {0, -126}, {220, 40}, std::to_string(deal.coin), 34, kAccent);
    Label(c, "Unit", kTop, {0, -156}, {220, 24}, "COINS", 16, kSoft);
    GameObject& strip = PriceStrip(c, kExchangeCard.x, kButton);
    Label(strip, "For", kLeft, {44, 0}, {60, 30}, "FOR", 18, kSoft);
    IconText(strip, "Price", "Price", kCentre, {18, 0}, {90, 30}, pics::kDiamond, std::to_string(deal.dia),
             24)
        ->bold = true;
}

void BuildDiamondPack(GameObject& page, ShopView& shop, int pack, Vector2 at) {
    // Packs are numbered on from the exchanges: with two exchanges, pack 0 is item 2 and pack 7 is
    // item 9. btnShopItem needs room for both groups.
    const int item = static_cast<int>(ShopView::kExchanges.size()) + pack;
    const std::string name = "btnShopItem" + std::to_string(item);
    engine::Button* card = Button(page, name.c_str(), kCentre, at, kPackCard, "", kCard);
    shop.btnShopItem[static_cast<size_t>(item)] = card;
    GameObject& c = card->gameObject();
    Icon(c, "Diamonds", kTop, {0, -60}, {120, 96}, pics::DiamondHeap(pack));
    Bold(c, "Amount", kTop, {0, -126}, {200, 40},
         std::to_string(GameData::diamonds[static_cast<size_t>(pack)]), 34, Color::FromBytes(150, 225, 255));
    Label(c, "Unit", kTop, {0, -156}, {200, 24}, "DIAMONDS", 16, kSoft);
    Bold(PriceStrip(c, kPackCard.x, kGood), "Price", kCentre, {0, 0}, {180, 34},
         kDiamondPrices[static_cast<size_t>(pack)], 24);
}

// Two exchanges in a column on the left, the eight packs in a 4 x 2 grid beside them.
void BuildDiamondTab(GameObject& normal, ShopView& shop) {
    GameObject* tab = Group(normal, "imgShopDiamond");
    shop.imgShopDiamond = tab;
    Bold(*tab, "ExchangeTitle", kCentre, {-490, 192}, {240, 30}, "DIAMONDS TO COINS", 18, kSoft);
    Bold(*tab, "PacksTitle", kCentre, {134, 192}, {500, 30}, "DIAMOND PACKS", 18, kSoft);
    for (int item = 0; item < static_cast<int>(ShopView::kExchanges.size()); ++item)
        BuildExchange(*tab, shop, item, {-490, 60 - 240 * static_cast<float>(item)});
    // The count comes from the pictures, so kDiamondPrices and GameData::diamonds must each have
    // that many entries, in the same order.
    for (int pack = 0; pack < pics::kDiamondPacks; ++pack) {
        // The remainder picks the column and whole-number division the row, both before the cast
        // to float. Pack 5 is in column 1 and row 1, so x is 13 and y is -180.
        const float x = -229 + 242 * static_cast<float>(pack % 4);
        const float y = 60 - 240 * static_cast<float>(pack / 4);
        BuildDiamondPack(*tab, shop, pack, {x, y});
    }
}

// ---- Gift tab -----------------------------------------------------------------------------------

std::string UnlockLine(int gift) {
    // Joins the cars' display names with commas, and an ampersand before the last: three cars read
    // as A, B & C, a single car is just its name, and an empty list gives an empty line.
    const std::vector<int> cars = ShopView::GiftCars(gift);
    // The last gift is taken to be the one with every car, so a new gift must go before it, here
    // and in kGiftNames.
    if (gift == ShopView::kGiftCount - 1) return "Unlocks every car";
    std::string line;
    for (size_t k = 0; k < cars.size(); ++k) {
        if (k > 0) line += k + 1 == cars.size() ? " & " : ", ";
        line += CarTitle::DisplayName(cars[k]);
    }
    return line;
}

void BuildGiftTab(GameObject& normal, ShopView& shop) {
    GameObject* tab = Group(normal, "imgShopGift");
    shop.imgShopGift = tab;
    for (int gift = 0; gift < ShopView::kGiftCount; ++gift) {
        const std::string card = "Gift" + std::to_string(gift);
        // The three cards land at x -400, 0 and 400, with 20 between them; a fourth would need a
        // new start and step.
        engine::Image* back = Image(*tab, card.c_str(), kCentre, {-400 + 400 * static_cast<float>(gift), -42},
                                    kGiftCard, kCard);
        // Unlike a diamond card, the gift card itself is no button: a press counts only on the buy
        // button inside it.
        back->raycastTarget = false;
        GameObject& c = back->gameObject();
        Icon(c, "Picture", kTop, {0, -112}, {352, 198}, pics::GiftPack(gift));
        Bold(c, "Name", kTop, {0, -234}, {360, 36}, kGiftNames[static_cast<size_t>(gift)], 28, kAccent);
        Label(c, "Cars", kTop, {0, -270}, {360, 26}, UnlockLine(gift), 17, kSoft);
        Bold(c, "Price", kTop, {0, -318}, {360, 46}, ShopView::PriceText(gift), 36);
        const std::string button = "btnGift" + std::to_string(gift);
        // Made without a label, since the caption is a separate text kept in txtGiftState.
        engine::Button* buy = Button(c, button.c_str(), kBottom, {0, 50}, {300, 64}, "", kGood);
        shop.btnGift[static_cast<size_t>(gift)] = buy;
        shop.txtGiftState[static_cast<size_t>(gift)] =
            Bold(buy->gameObject(), "txtGiftState", kCentre, {0, 0}, {280, 50}, "BUY", 30);
    }
}

// ---- Pages --------------------------------------------------------------------------------------

engine::Button* Tab(GameObject& page, const char* name, float x, const char* label, const std::string& icon) {
    engine::Button* b = Button(page, name, kTop, {x, -120}, {280, 62}, "", Color::white());
    // The cast is unchecked: it holds only while Button makes an Image its target graphic.
    static_cast<engine::Image*>(b->targetGraphic)->sprite = pics::kShopTab;
    Icon(b->gameObject(), "Icon", kLeft, {44, 0}, {48, 40}, icon);
    Bold(b->gameObject(), "Label", kCentre, {22, 0}, {200, 44}, label, 24);
    return b;
}

void BuildNormalPage(GameObject& root, ShopView& shop) {
    GameObject* normal = Group(root, "imgNomal");
    shop.imgNomal = normal;
    shop.btnShowDiamond = Tab(*normal, "btnShowDiamond", -150, "DIAMONDS", pics::kDiamond);
    shop.btnShowGift = Tab(*normal, "btnShowGift", 150, "GIFT PACKS", pics::GiftPack(0));
    BuildDiamondTab(*normal, shop);
    BuildGiftTab(*normal, shop);
    // Both tabs fill the same area, so one has to start hidden. This must follow BuildGiftTab,
    // which sets the pointer.
    shop.imgShopGift->SetActive(false);
}

// A single window serves all the gifts. It starts with gift 0's picture and empty name and price
// texts, while each gift's picture and caption are stored in ShopView by gift number.
void BuildSpecialPage(GameObject& root, ShopView& shop) {
    GameObject* special = Group(root, "imgSpecial");
    shop.imgSpecial = special;
    engine::Image* window = Image(*special, "Window", kCentre, {0, -30}, {820, 580}, kWindow);
    window->raycastTarget = false;
    GameObject& w = window->gameObject();
    Bold(w, "Title", kTop, {0, -40}, {700, 50}, "SPECIAL OFFER", 40, kAccent);
    Label(w, "Line", kTop, {0, -80}, {700, 26}, "Unlock more cars in one go", 20, kSoft);
    shop.imgSpecialItem = Icon(w, "imgSpecialItem", kTop, {0, -264}, {576, 324}, pics::GiftPack(0));
    shop.txtPrice = Bold(w, "txtPrice", kBottom, {-160, 60}, {300, 70}, "", 48);
    shop.btnBuy = Button(w, "btnBuy", kBottom, {170, 60}, {300, 80}, "BUY", kGood, 38);
    shop.txtSpecialName = Label(w, "txtSpecialName", kBottom, {0, 132}, {760, 30}, "", 22, kSoft);
    for (int gift = 0; gift < ShopView::kGiftCount; ++gift) {
        shop.specials[static_cast<size_t>(gift)] = pics::GiftPack(gift);
        shop.specialNames[static_cast<size_t>(gift)] =
            std::string(kGiftNames[static_cast<size_t>(gift)]) + ":  " + UnlockLine(gift);
    }
    special->SetActive(false);
}

}  // namespace

// The shop keeps the address of carPos, so that object must outlive the ShopView.
void BuildShopScreen(GameObject& canvas, GameObject& carPos) {
    pics::RegisterShopPictures();
    // The component goes on the canvas and not on the root, so hiding the root leaves the
    // component's own object active.
    ShopView& shop = *canvas.AddComponent<ShopView>();
    GameObject* root = Group(canvas, "ShopView");
    // The children keep their own flags under the hidden root, so switching on the root alone
    // shows the normal page with its diamond tab.
    root->SetActive(false);
    shop.UIRoot = root;
    shop.CarPos = &carPos;
    // Opaque and hit-taking: the garage stays built beneath and must neither show nor take presses.
    Page(*root, "Backdrop", kScreenBack);
    BuildNormalPage(*root, shop);
    BuildSpecialPage(*root, shop);
    BuildTopBar(*root, shop);
}

}  // namespace content
