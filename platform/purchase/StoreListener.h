#pragma once
// The two sides of the purchase module. The game implements `StoreListener`; the store hands it a
// `StoreController` once initialisation succeeds.
//
// Contract:
// - Every notification arrives on the main thread, on a frame later than the call that caused it,
//   from the store's own behaviour. A listener may start another purchase from inside a
//   notification; it must not destroy the store's object there (destroying waits for the frame's
//   end anyway).
// - Initialise answers with exactly one of OnInitialized or OnInitializeFailed.
// - A purchase answers with exactly one of ProcessPurchase, OnPurchaseFailed or the deferred
//   listener. ProcessPurchase answering Pending keeps the purchase in the store: it is delivered
//   again at the next initialisation, so the game must tolerate a second delivery of one order.

#include <functional>
#include <vector>

#include "platform/purchase/Product.h"
#include "platform/purchase/PurchaseTypes.h"

namespace platform {

class StoreController {
public:
    virtual ~StoreController() = default;
    // The game's products in the order they were declared; null when the id was never declared.
    virtual const std::vector<Product>& products() const = 0;
    virtual Product* WithID(std::string_view id) = 0;
    // Opens the store's purchase dialog for `product`.
    virtual void InitiatePurchase(const Product& product) = 0;
    // Completes a purchase the game answered Pending to earlier.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The Apple store's extension: purchases that wait for someone's approval ("ask to buy").
class AppleExtensions {
public:
    virtual ~AppleExtensions() = default;
    virtual void RegisterPurchaseDeferredListener(std::function<void(Product&)> listener) = 0;
};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    virtual AppleExtensions& apple() = 0;
};

struct PurchaseEventArgs {
    Product& purchasedProduct;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

}  // namespace platform
