#pragma once
// Products as the purchase module hands them to the game: what the game declared (the definition)
// and what the store knows of it (price, availability, the receipt of a delivered purchase).

#include <map>
#include <string>

#include "platform/purchase/PurchaseTypes.h"

namespace platform {

struct ProductDefinition {
    std::string id;  // the game's identifier ("65.diamonds")
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string, std::less<>> storeIds;  // store name -> that store's identifier
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$0.99"; empty while the store does not list the product
    std::string localizedTitle;        // the store's name for it ("65 Diamonds")
    double localizedPrice = 0;         // in the store's currency
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;  // the store lists it and it may be bought now
    // Filled while a purchase of this product is delivered: the store's receipt text and the order id.
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionID;
};

}  // namespace platform
