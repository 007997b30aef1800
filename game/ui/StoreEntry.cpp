#include "game/ui/StoreEntry.h"

#include "engine/core/Log.h"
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
    engine::Log::Info("store", "OfferShop " + std::to_string(i) + ": no shop in this build yet");
}

void StoreEntry::ShowShopimgSpecialPanel() {
    if (auto* shop = ShopView::Instance)
        shop->ShowShopimgSpecialPanel();
    else
        NotYet("ShowShopimgSpecialPanel");
}

void StoreEntry::ShowSignIn() {
    NotYet("ShowSignIn");
}

// The purchase store (StoreClass) is not in this build yet: the request is logged and the player
// told, and nothing is granted. With the store in, this hands the id to
// StoreClass::storeClass->DoIapPurchase.
void StoreEntry::Purchase(const std::string& productId) {
    engine::Log::Info("store", "purchase requested: " + productId);
    ScreenButtons::Say(kNotYet);
}
