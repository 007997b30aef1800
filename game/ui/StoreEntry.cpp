/*
 * Passes each request to a screen or the store only if its instance exists, and otherwise writes a
 * log line, with the "Coming soon" message as well except in OfferShop. Nothing is cached: the
 * instance is looked up at every call, so the result follows what the scene holds at that moment.
 */
#include "game/ui/StoreEntry.h"

#include "engine/core/Log.h"
#include "game/store/Sign.h"
#include "game/store/StoreClass.h"
#include "game/ui/ScreenButtons.h"
#include "game/ui/ShopView.h"

namespace {

void NotYet(const std::string& entry) {
    engine::Log::Info("store", entry + ": not in this build yet");
    ScreenButtons::Say(StoreEntry::kNotYet);
}

}  // namespace

bool StoreEntry::ShopAvailable() {
    return ShopView::Instance != nullptr;
}

void StoreEntry::ShowShopNomalPanel(int i) {
    if (auto* shop = ShopView::Instance)
        shop->ShowShopNomalPanel(i);
    else
        NotYet("ShowShopNomalPanel " + std::to_string(i));
}

void StoreEntry::OfferShop(int i) {
    if (ShopAvailable()) {
        ShowShopNomalPanel(i);
        return;
    }
    // Calling NotYet here would put its own message over the refusal the player is reading.
    engine::Log::Info("store", "OfferShop " + std::to_string(i) + ": no shop in this build yet");
}

void StoreEntry::ShowShopimgSpecialPanel() {
    if (auto* shop = ShopView::Instance)
        shop->ShowShopimgSpecialPanel();
    else
        NotYet("ShowShopimgSpecialPanel");
}

void StoreEntry::ShowSignIn() {
    if (auto* sign = Sign::Instance) {
        sign->ShowSign();
        return;
    }
    NotYet("ShowSignIn");
}

// A scene without the purchase store (a test's bare garage) says so instead of doing nothing.
void StoreEntry::Purchase(const std::string& productId) {
    // Logged before the store is looked up, so a request that reaches no store leaves this line
    // too.
    engine::Log::Info("store", "purchase requested: " + productId);
    if (auto* store = StoreClass::storeClass) {
        store->DoIapPurchase(productId);
        return;
    }
    engine::Log::Info("store", "no purchase store in this scene: " + productId + " is not bought");
    ScreenButtons::Say(kNotYet);
}
