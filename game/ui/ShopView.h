#pragma once
// The shop of the garage scene: diamonds for money, coins for diamonds, and the three gift packs that
// unlock cars. Two pages: the normal page with a diamond tab and a gift tab, and the special-offer
// page that advertises one gift pack the player does not own yet.
//
// Contract:
// - The shop never grants anything itself. Paid items go to the purchase store by product id
//   (StoreEntry::Purchase); a confirmed purchase comes back through GameContext::GetDia, the one place
//   content is granted. Only the exchange (diamonds for coins) changes the wallet here.
// - Owned gift packs cannot be bought again from either page: their buttons are not interactable.
//   Ownership lives in the player record; the shop never resets it.
// - While the shop is open the garage's car display (CarPos) and the garage and map-select screens
//   are hidden; closing the shop always opens the garage.
// Every widget not marked optional must be wired; Awake stops the program when one is not.

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class ShopView : public PanelBase<ShopView> {
public:
    static constexpr int kItemCount = 10;  // btnShopItem0..9: two exchanges, then the eight diamond packs
    static constexpr int kGiftCount = 3;   // gift indices 0..2, sold as "gift1".."gift3"

    // The exchanges of items 0 and 1: diamonds spent, coins gained.
    struct Exchange {
        int dia;
        int coin;
    };
    static constexpr std::array<Exchange, 2> kExchanges{{{5, 2000}, {10, 5000}}};
    // Product ids of items 2..9, in item order; the pack's size is GameData::diamonds at the same index.
    static const std::array<const char*, 8> kDiamondProducts;
    // Product id of each gift index.
    static const std::array<const char*, kGiftCount> kGiftProducts;
    // The grey of the tab not shown: 81/255 grey at 183/255 opacity.
    static constexpr engine::Color kTabOff{0.31764707f, 0.31764707f, 0.31764707f, 0.7176471f};

    // Closing.
    engine::Button* btnBack = nullptr;
    engine::Button* btnClose = nullptr;
    // Normal page.
    std::array<engine::Button*, kItemCount> btnShopItem{};
    std::array<engine::Button*, kGiftCount> btnGift{};  // btnGift0..2
    engine::Button* btnShowGift = nullptr;              // tab switches; their pictures carry the tint
    engine::Button* btnShowDiamond = nullptr;
    engine::GameObject* imgNomal = nullptr;        // the normal page
    engine::GameObject* imgShopGift = nullptr;     // contents of the gift tab
    engine::GameObject* imgShopDiamond = nullptr;  // contents of the diamond tab
    // Optional: the label of each gift button, "BUY" while the pack is for sale, "OWNED" after.
    std::array<engine::Text*, kGiftCount> txtGiftState{};
    // Special-offer page.
    engine::GameObject* imgSpecial = nullptr;
    engine::Image* imgSpecialItem = nullptr;  // picture of the offered pack
    engine::Button* btnBuy = nullptr;
    engine::Text* txtPrice = nullptr;              // display price of the offered pack, "9.99$"
    std::array<std::string, kGiftCount> specials;  // picture path of each gift pack, by gift index
    // Optional: a line naming the offered pack, set from specialNames (by gift index).
    engine::Text* txtSpecialName = nullptr;
    std::array<std::string, kGiftCount> specialNames;
    // Wallet.
    engine::Text* txtPlayerTickets = nullptr;  // diamonds
    engine::Text* txtPlayerCoin = nullptr;
    // The garage's 3D car display, hidden while the shop is open.
    engine::GameObject* CarPos = nullptr;

    int specialIndex = 0;  // gift index 0..2 offered on the special-offer page; chosen each time it opens

    void Awake() override;

    // Opening and closing.
    void ShowShopNomalPanel(int i);  // 0 the diamond tab, 1 the gift tab, other values keep the tab
    void ShowShopimgSpecialPanel();
    void HidePanel();  // closes the shop and opens the garage
    bool IsNormalPageShown() const;
    bool IsSpecialPageShown() const;

    // Tabs of the normal page.
    void ShowGift();
    void ShowDiamond();

    // Buttons.
    void OnBtnShopItem(int i);  // outside 0..9: nothing
    void Shop0(int dia, int coin);
    void OnBtnGiftClick(int i);  // outside 0..2: nothing
    void OnBtnBuyClick();

    // Refreshing.
    void UpdateCoinsTickets();
    // Picks the special offer at random among the packs not owned.
    void UpdateSpecialInfo();
    // The same with the roll given: `position` indexes the list of packs not owned (wrapped into it).
    void UpdateSpecialInfo(int position);
    // After an outside change while the shop is open: counters, then the shown page's buttons or pick.
    void UpdateShopInfo();

    // Display price of a gift pack: GameData::giftprices in shortest decimal form and "$" ("5.99$").
    static std::string PriceText(int gift);
    // Car ids a gift pack unlocks; the last pack unlocks every car of the catalogue.
    static std::vector<int> GiftCars(int gift);
    // Whether the player owns gift pack `gift` (PlayerManager Gift0..Gift2).
    static bool GiftOwned(int gift);

private:
    void UpdateGiftButtons();
    void HideOtherScreens();
};
