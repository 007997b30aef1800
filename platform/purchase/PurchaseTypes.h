#pragma once
// The purchase module's vocabulary, shared by the store and its listener. The numeric values of the
// initialisation failures are the ones the game's messages are keyed on (0, 1, 2); the failure
// reason names are what the player reads after "purchase failed of reason : ".

#include <string>
#include <string_view>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason {
    PurchasingUnavailable = 0,  // billing switched off on the device
    NoProductsAvailable = 1,    // the store lists none of the products asked for
    AppNotKnown = 2,            // the store does not recognise the application
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,  // the same product already waits for the game's answer
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// Whether the game has finished with a delivered purchase. Pending keeps it in the store, which
// delivers it again at the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ReasonName(PurchaseFailureReason reason);
const char* ReasonName(InitializationFailureReason reason);

// The store names a product is declared under (its per-store identifier).
inline constexpr std::string_view kAppleAppStore = "AppleAppStore";
inline constexpr std::string_view kGooglePlay = "GooglePlay";

}  // namespace platform
