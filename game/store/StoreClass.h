#pragma once
// The game's one bridge to the purchase store: registers the twelve products at start, turns a shop
// button into a purchase request, checks the receipt of every completed purchase and hands each
// confirmed product id to the grant (GameContext::GetDia) exactly once per order.
//
// Every outcome the player should know about is said in the message window and logged.

#include <string>

#include "engine/core/Behaviour.h"

class StoreClass : public engine::Behaviour {
public:
    static StoreClass* storeClass;  // the scene's instance, set before the first frame

    static constexpr const char* removeads = "removeads";
    static constexpr const char* gift1 = "gift1";
    static constexpr const char* gift2 = "gift2";
    static constexpr const char* gift3 = "gift3";
    static constexpr const char* diamonds30 = "30.diamonds";
    static constexpr const char* diamonds65 = "65.diamonds";
    static constexpr const char* diamonds100 = "100.diamonds";
    static constexpr const char* diamonds165 = "165.diamonds";
    static constexpr const char* diamonds255 = "255.diamonds";
    static constexpr const char* diamonds520 = "520.diamonds";
    static constexpr const char* diamonds888 = "888.diamonds";
    static constexpr const char* diamonds1800 = "1800.diamonds";

    // Requests the purchase of one product (the shop, the garage's remove-ads button).
    void DoIapPurchase(const std::string& pId);
};
