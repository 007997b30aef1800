#pragma once
// The game's one bridge to the purchase store: registers the twelve products at start, turns a shop
// button into a purchase request, checks the receipt of every completed purchase and hands each
// confirmed product id to the grant (GameContext::GetDia) exactly once per order.
//
// Every outcome the player should know about is said in the message window and logged.
//
// Once per order: the store delivers a purchase again until it hears "complete", and a receipt can
// be replayed. Each granted order id is written to the saved data ("STR_IAP_ORDER." + order id)
// right after the grant and before the answer; a delivery whose order id is known grants nothing.
// The grant goes first because both writes are durable at once: a crash between them can at worst
// grant one order twice, never lose one the player paid for.
//
// Settings, given by whoever builds the process before the store object's Start:
// `publicKeyPem` (the store's public key for this app, PEM text or the path of a PEM file; empty
// fails every receipt) and `packageName` (the game's package identifier the receipts must name).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "platform/purchase/ReceiptValidator.h"
#include "platform/purchase/StoreListener.h"

class StoreClass : public engine::Behaviour, public platform::StoreListener {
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
    // Every product, in the order they are registered with the store.
    static const std::vector<std::string>& ProductIds();

    // The saved-data key that marks an order as granted.
    static constexpr const char* kOrderKeyPrefix = "STR_IAP_ORDER.";
    static std::string OrderKey(const std::string& orderId) { return kOrderKeyPrefix + orderId; }

    // Settings (see the header comment). Process-wide; reset with the process.
    static std::string publicKeyPem;
    static std::string packageName;

    // Subscribers called with each confirmed product id, in subscription order. A subscriber runs
    // inside ProcessPurchase: it may change the player record and the screens, not destroy the store.
    std::vector<std::function<void(const std::string&)>> GetProduct;
    std::unique_ptr<platform::ReceiptValidator> validator;
    platform::StoreController* m_Controller = nullptr;  // the store's, once initialisation succeeded

    // Requests the purchase of one product (the shop, the garage's remove-ads button).
    void DoIapPurchase(const std::string& pId);

    // The purchase module's notifications.
    void OnInitialized(platform::StoreController& controller,
                       platform::ExtensionProvider& extensions) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& e) override;
    void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;
    void OnDeferred(const platform::Product& product);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Where the grant is subscribed: GameContext::GetDia, once the context has it.
    void SubscribeGrant();
    void Grant(const platform::GooglePlayReceipt& receipt);
};
