/*
 * Runs the shop's two pages on one panel: opening a page activates its page object, hides the
 * other screens and refreshes the wallet and gift state. Ownership is read anew from the player
 * record at each refresh, and the only pick kept between calls is specialIndex, which the buy
 * button turns into a product id. Exchanges change the wallet directly, while paid items leave
 * through StoreEntry and show here once UpdateShopInfo runs or a page is opened again. HidePanel
 * undoes the opening by bringing back the car display and the garage.
 */
#include "game/ui/ShopView.h"

#include <charconv>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "game/core/CarManager.h"
#include "game/core/GameData.h"
#include "game/progress/PlayerManager.h"
#include "game/store/StoreClass.h"
#include "game/ui/CarsView.h"
#include "game/ui/MapView.h"
#include "game/ui/ScreenButtons.h"
#include "game/ui/StoreEntry.h"

// The handlers index these tables by button position, so moving an entry changes which product a
// button sells.
const std::array<const char*, 8> ShopView::kDiamondProducts{
    StoreClass::diamonds30,  StoreClass::diamonds65,  StoreClass::diamonds100, StoreClass::diamonds165,
    StoreClass::diamonds255, StoreClass::diamonds520, StoreClass::diamonds888, StoreClass::diamonds1800,
};
const std::array<const char*, ShopView::kGiftCount> ShopView::kGiftProducts{
    StoreClass::gift1, StoreClass::gift2, StoreClass::gift3};

namespace {

void SetTint(engine::Button* button, const engine::Color& color) {
    if (button->targetGraphic) button->targetGraphic->color = color;
}

}  // namespace

void ShopView::Awake() {
    PanelBase<ShopView>::Awake();
    // txtGiftState and txtSpecialName are optional; every other field is the scene's to set.
    constexpr const char* fix = "set it where the shop is built";
    CD_WIRED(UIRoot, "ShopView", fix);
    CD_WIRED(btnBack, "ShopView", fix);
    CD_WIRED(btnClose, "ShopView", fix);
    for (size_t i = 0; i < btnShopItem.size(); ++i)
        CD_ASSERT(btnShopItem[i], "ShopView.btnShopItem" + std::to_string(i) + " is not wired: " + fix);
    for (size_t i = 0; i < btnGift.size(); ++i)
        CD_ASSERT(btnGift[i], "ShopView.btnGift" + std::to_string(i) + " is not wired: " + fix);
    CD_WIRED(btnBuy, "ShopView", fix);
    CD_WIRED(btnShowGift, "ShopView", fix);
    CD_WIRED(btnShowDiamond, "ShopView", fix);
    CD_WIRED(imgNomal, "ShopView", fix);
    CD_WIRED(imgShopGift, "ShopView", fix);
    CD_WIRED(imgShopDiamond, "ShopView", fix);
    CD_WIRED(imgSpecial, "ShopView", fix);
    CD_WIRED(imgSpecialItem, "ShopView", fix);
    CD_WIRED(txtPlayerTickets, "ShopView", fix);
    CD_WIRED(txtPlayerCoin, "ShopView", fix);
    CD_WIRED(txtPrice, "ShopView", fix);
    CD_WIRED(CarPos, "ShopView", fix);

    // Closing also runs when a grant closes the shop, so the click belongs to the buttons.
    for (engine::Button* close : {btnBack, btnClose})
        RegisterBtn(close, RegisterNull([this] {
                        ScreenButtons::Click();
                        HidePanel();
                    }));
    for (int i = 0; i < kItemCount; ++i)
        RegisterBtn(btnShopItem[i], RegisterNum([this](int n) { OnBtnShopItem(n); }), i);
    for (int i = 0; i < kGiftCount; ++i)
        RegisterBtn(btnGift[i], RegisterNum([this](int n) { OnBtnGiftClick(n); }), i);
    RegisterBtn(btnBuy, RegisterNull([this] { OnBtnBuyClick(); }));
    RegisterBtn(btnShowGift, RegisterNull([this] {
                    ScreenButtons::Click();
                    ShowGift();
                }));
    RegisterBtn(btnShowDiamond, RegisterNull([this] {
                    ScreenButtons::Click();
                    ShowDiamond();
                }));
}

// ---- Opening and closing ------------------------------------------------------------------------

void ShopView::ShowShopNomalPanel(int i) {
    Show();
    imgNomal->SetActive(true);
    // Ownership may have changed since the last opening, so the gift buttons are brought up to
    // date before the player can use them.
    UpdateGiftButtons();
    imgSpecial->SetActive(false);
    CarPos->SetActive(false);
    HideOtherScreens();
    UpdateCoinsTickets();
    if (i == 1)
        ShowGift();
    else if (i == 0)
        ShowDiamond();
}

void ShopView::ShowShopimgSpecialPanel() {
    Show();
    imgNomal->SetActive(false);
    imgSpecial->SetActive(true);
    CarPos->SetActive(false);
    HideOtherScreens();
    UpdateCoinsTickets();
    UpdateSpecialInfo();
}

// Both opening methods switch CarPos off, so it has to come back on here, even in a scene without
// a garage screen.
void ShopView::HidePanel() {
    Hide();
    CarPos->SetActive(true);
    if (auto* garage = CarsView::Instance) garage->ShowPanel();
}

bool ShopView::IsNormalPageShown() const {
    return IsShown() && imgNomal->activeSelf();
}

bool ShopView::IsSpecialPageShown() const {
    return IsShown() && imgSpecial->activeSelf();
}

// Map select and the garage are the screens the shop is opened over; the garage's own Hide also
// takes its display stand away.
void ShopView::HideOtherScreens() {
    if (auto* map = MapView::Instance) map->Hide();
    if (auto* garage = CarsView::Instance) garage->Hide();
}

// ---- Tabs ---------------------------------------------------------------------------------------

void ShopView::ShowGift() {
    imgShopGift->SetActive(true);
    imgShopDiamond->SetActive(false);
    SetTint(btnShowDiamond, kTabOff);
    SetTint(btnShowGift, engine::Color::white());
}

void ShopView::ShowDiamond() {
    imgShopDiamond->SetActive(true);
    imgShopGift->SetActive(false);
    SetTint(btnShowGift, kTabOff);
    SetTint(btnShowDiamond, engine::Color::white());
}

// ---- Buttons ------------------------------------------------------------------------------------

void ShopView::OnBtnShopItem(int i) {
    if (i < 0 || i >= kItemCount) return;
    ScreenButtons::Click();
    if (i < static_cast<int>(kExchanges.size())) {
        Shop0(kExchanges[static_cast<size_t>(i)].dia, kExchanges[static_cast<size_t>(i)].coin);
        return;
    }
    // Items 0 and 1 are exchanges, so item 2 becomes product index 0 and item 9 index 7.
    // kItemCount must stay the sum of both table sizes, or the index would run past the end.
    StoreEntry::Purchase(kDiamondProducts[static_cast<size_t>(i) - kExchanges.size()]);
}

void ShopView::Shop0(int dia, int coin) {
    PlayerManager& player = PlayerManager::Get();
    // The refusal returns before AddCoins, so coins are gained only once GetTickets has accepted
    // the price in diamonds.
    if (!player.GetTickets(dia)) {
        ScreenButtons::Say("NOT Enough Tickets");
        return;
    }
    player.AddCoins(coin);
    UpdateCoinsTickets();
}

void ShopView::OnBtnGiftClick(int i) {
    if (i < 0 || i >= kGiftCount) return;
    ScreenButtons::Click();
    StoreEntry::Purchase(kGiftProducts[static_cast<size_t>(i)]);
}

void ShopView::OnBtnBuyClick() {
    ScreenButtons::Click();
    // Relies on specialIndex lying in 0..2, which holds for its initial 0 and for each value
    // UpdateSpecialInfo picks.
    StoreEntry::Purchase(kGiftProducts[static_cast<size_t>(specialIndex)]);
}

// ---- Refreshing ---------------------------------------------------------------------------------

void ShopView::UpdateCoinsTickets() {
    const PlayerManager& player = PlayerManager::Get();
    txtPlayerCoin->text = std::to_string(player.Coins());
    txtPlayerTickets->text = std::to_string(player.Tickets());
}

void ShopView::UpdateGiftButtons() {
    for (int i = 0; i < kGiftCount; ++i) {
        const bool owned = GiftOwned(i);
        btnGift[static_cast<size_t>(i)]->interactable = !owned;
        if (engine::Text* state = txtGiftState[static_cast<size_t>(i)]) state->text = owned ? "OWNED" : "BUY";
    }
}

// The count taken here only bounds the roll; the overload builds the list of packs itself and maps
// the roll to a gift index.
void ShopView::UpdateSpecialInfo() {
    int missing = 0;
    for (int i = 0; i < kGiftCount; ++i) missing += GiftOwned(i) ? 0 : 1;
    // No roll when every pack is owned, so the generator's sequence is not spent on a fixed answer.
    UpdateSpecialInfo(missing > 0 ? engine::Random::Range(0, missing) : 0);
}

void ShopView::UpdateSpecialInfo(int position) {
    std::vector<int> missing;
    for (int i = 0; i < kGiftCount; ++i)
        if (!GiftOwned(i)) missing.push_back(i);
    const int count = static_cast<int>(missing.size());
    // The double modulo folds any position, negative ones too, into the list. With gift 1 owned
    // the list is {0, 2}: position 3 gives 3 % 2 = 1 and so gift 2, and position -1 gives (-1 + 2)
    // % 2 = 1, gift 2 again. An empty list is caught first, since a modulo by zero is undefined.
    specialIndex = count == 0 ? 0 : missing[static_cast<size_t>(((position % count) + count) % count)];
    // When every pack is owned the page still shows gift 0, and this test is what keeps it from
    // being bought.
    btnBuy->interactable = !GiftOwned(specialIndex);
    imgSpecialItem->sprite = specials[static_cast<size_t>(specialIndex)];
    txtPrice->text = PriceText(specialIndex);
    if (txtSpecialName) txtSpecialName->text = specialNames[static_cast<size_t>(specialIndex)];
}

// Does nothing while the shop is closed. On the special page it rolls again, so the offered pack
// can change even when it was not the one bought.
void ShopView::UpdateShopInfo() {
    if (!IsShown()) return;
    UpdateCoinsTickets();
    if (imgNomal->activeSelf())
        UpdateGiftButtons();
    else if (imgSpecial->activeSelf())
        UpdateSpecialInfo();
}

// ---- Tables -------------------------------------------------------------------------------------

std::string ShopView::PriceText(int gift) {
    CD_ASSERT(gift >= 0 && gift < kGiftCount, "ShopView::PriceText: gift index outside 0..2");
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, GameData::giftprices[static_cast<size_t>(gift)]);
    // to_chars writes no terminating zero, so result.ptr marks where the text ends. No trailing
    // zeros are added either: a price of 10 would read "10$".
    return std::string(buffer, result.ptr) + "$";
}

std::vector<int> ShopView::GiftCars(int gift) {
    switch (gift) {
        case 0:
            return {4, 6};
        case 1:
            return {5, 9, 10};
        case 2: {
            // The ids are the positions in the catalogue, 0 to size - 1, so a car added to it is
            // included; without a CarManager the list is empty.
            std::vector<int> all;
            if (auto* cars = CarManager::Instance)
                for (int id = 0; id < static_cast<int>(cars->cars.size()); ++id) all.push_back(id);
            return all;
        }
        default:
            return {};
    }
}

bool ShopView::GiftOwned(int gift) {
    const PlayerManager& player = PlayerManager::Get();
    switch (gift) {
        case 0:
            return player.Gift0();
        case 1:
            return player.Gift1();
        case 2:
            return player.Gift2();
        // An index outside 0..2 counts as not owned.
        default:
            return false;
    }
}
