#pragma once
// The stand-in for the phone's app store: a product table with prices, initialisation that succeeds
// or fails as a setting says, a purchase dialog (buy, cancel, ask later) and a signed receipt for
// every purchase. It lives on one object of the scene that sells things and is reached through
// `Instance` while that scene is loaded.
//
// Contract (besides StoreListener.h's):
// - Notifications are queued and delivered from this behaviour's Update on a frame after the call
//   that caused them, so a listener never hears back inside its own call.
// - A bought purchase goes into the ledger (durably) before it is delivered, and leaves it only when
//   the game answers Complete (or confirms it later). What is still there is delivered again after
//   the next successful initialisation: the retried delivery.
// - One purchase at a time: a request while the dialog is open, or for a product whose purchase is
//   still waiting for the game, fails with ExistingPurchasePending.
// - Headless (tests, scripts) `answer` picks the dialog's answer; with Ask the dialog is shown and
//   waits for a press (engine::UiDriver can press its buttons by name: kBuyButton and the rest).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "platform/purchase/ConfigurationBuilder.h"
#include "platform/purchase/StoreLedger.h"
#include "platform/purchase/StoreListener.h"

namespace engine {
class GameObject;
}

namespace platform {

class PurchaseDialog;

// What initialisation answers, for tests and demos.
enum class StoreInitOutcome { Succeed, PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
// The purchase dialog's answer; Ask shows the dialog and waits for the player.
enum class DialogAnswer { Ask, Buy, Cancel, Defer };

struct StoreItem {
    std::string id;     // the per-store identifier under GooglePlay
    std::string title;  // "65 Diamonds"
    double priceUsd = 0;
};

struct StoreSettings {
    std::string packageName;  // the application the store sells for; written into every receipt
    StoreInitOutcome initOutcome = StoreInitOutcome::Succeed;
    DialogAnswer answer = DialogAnswer::Ask;
    // The store's product table; products the game declares that are not here are unavailable.
    std::vector<StoreItem> catalogue;

    // The game's twelve products at their shop prices.
    static std::vector<StoreItem> DefaultCatalogue();
};

class PurchaseStore : public engine::Behaviour,
                      public StoreController,
                      public ExtensionProvider,
                      public AppleExtensions {
public:
    static PurchaseStore* Instance;

    // The dialog's object and button names, for scripts and tests.
    static constexpr const char* kDialogName = "PurchaseDialog";
    static constexpr const char* kBuyButton = "btnStoreBuy";
    static constexpr const char* kCancelButton = "btnStoreCancel";
    static constexpr const char* kLaterButton = "btnStoreLater";

    PurchaseStore();
    ~PurchaseStore() override;

    StoreSettings settings;
    // Set by whoever builds the store, before Awake; required. Shared so the ledger outlives a scene.
    std::shared_ptr<StoreLedger> ledger;

    // Begins initialisation: exactly one of the listener's OnInitialized or OnInitializeFailed on a
    // later frame. A second call replaces the listener and the products.
    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder);
    // The listener is going away: nothing more is delivered to it.
    void Forget(StoreListener& listener);
    bool initialized() const { return ready; }

    // StoreController.
    const std::vector<Product>& products() const override { return list; }
    Product* WithID(std::string_view id) override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // ExtensionProvider, AppleExtensions.
    AppleExtensions& apple() override { return *this; }
    void RegisterPurchaseDeferredListener(std::function<void(Product&)> listener) override;

    // The dialog's answer for the purchase it shows (its buttons call this; so may a test).
    void Answer(DialogAnswer answer);
    // The product the dialog is asking about, or null when no purchase is in progress.
    const Product* asking() const;
    // Purchases that were deferred and wait for approval, by product id.
    const std::vector<std::string>& deferred() const { return deferredIds; }
    // Approves a deferred purchase: it is bought as if BUY had been pressed.
    bool ApproveDeferred(const std::string& productId);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Later(std::function<void()> work);
    void DeliverPending();
    void Deliver(const StoreLedger::Pending& purchase);
    void Buy(Product& product);
    std::string ReceiptFor(const StoreLedger::Pending& purchase) const;
    std::string NewOrderId();

    struct Queued {
        int frame;
        std::function<void()> work;
    };
    std::deque<Queued> queue;
    StoreListener* listener = nullptr;
    std::vector<Product> list;
    bool ready = false;
    std::function<void(Product&)> onDeferred;
    std::vector<std::string> deferredIds;
    std::string askingId;  // the product of the open purchase; empty when none
    std::unique_ptr<PurchaseDialog> dialog;
};

}  // namespace platform
