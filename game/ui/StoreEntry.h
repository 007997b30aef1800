#pragma once
// The garage's ways into the shop, the daily sign-in and the bonus roulette, and the shop's way to
// the purchase store. A screen that is not in the scene says so in the message window, so a button
// never does nothing, and a path that passes through the shop on its way to the garage (the play
// button's gift offer, a return from the results screen's gift offer) goes on to the garage.

#include <string>

class StoreEntry {
public:
    static constexpr const char* kNotYet = "Coming soon";

    // Whether the scene has a shop screen to open.
    static bool ShopAvailable();
    // The shop on its normal page (0 the diamond tab, 1 the gift tab), or the message.
    static void ShowShopNomalPanel(int i);
    // After a refusal for want of coins or diamonds: the shop's normal page, so the player can buy
    // some. Without a shop the refusal stays on screen (it already says why), with a log line.
    static void OfferShop(int i);
    // The shop on its special-offer page, or the message.
    static void ShowShopimgSpecialPanel();
    // The daily sign-in panel, or the message.
    static void ShowSignIn();

    // A purchase request for one product id, logged under "store" as "purchase requested: <id>",
    // handed to the scene's purchase store (StoreClass::DoIapPurchase), which answers through
    // GameContext::GetDia once the purchase is confirmed; without a store, the message.
    static void Purchase(const std::string& productId);
};
