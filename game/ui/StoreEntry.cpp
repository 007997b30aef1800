#include "game/ui/StoreEntry.h"

#include <string>

#include "engine/core/Log.h"
#include "game/store/Sign.h"
#include "game/ui/ScreenButtons.h"

namespace {

void NotYet(const std::string& entry) {
    engine::Log::Info("store", entry + ": not in this build yet");
    ScreenButtons::Say(StoreEntry::kNotYet);
}

}  // namespace

bool StoreEntry::ShopAvailable() {
    return false;
}

void StoreEntry::ShowShopNomalPanel(int i) {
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
    NotYet("ShowShopimgSpecialPanel");
}

void StoreEntry::ShowSignIn() {
    if (auto* sign = Sign::Instance) {
        sign->ShowSign();
        return;
    }
    NotYet("ShowSignIn");
}
