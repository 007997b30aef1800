/*
 * Connects shop buttons to the platform store and turns confirmed receipts into grants. Start
 * registers the products, builds the receipt validator, initialises the store and subscribes the
 * grant; a purchase can be requested only after the store has answered with a controller. A
 * delivered purchase is validated, each receipt in the purchased state is granted unless its order
 * key is already saved, and the answer tells the store whether to keep the purchase for another
 * delivery. Scene objects reach the live instance through a static pointer, which is cleared when
 * that instance is destroyed.
 */
#include "game/store/StoreClass.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameContext.h"
#include "game/ui/MessageWindow.h"
#include "platform/purchase/ConfigurationBuilder.h"
#include "platform/purchase/PurchaseStore.h"

StoreClass* StoreClass::storeClass = nullptr;
std::string StoreClass::publicKeyPem;
std::string StoreClass::packageName = GameContext::kPackageName;
// These statics outlive a scene, so a process reset has to restore them by hand; a new static
// setting needs its line here too.
static engine::StaticReset resetStoreClass([] {
    StoreClass::storeClass = nullptr;
    StoreClass::publicKeyPem.clear();
    StoreClass::packageName = GameContext::kPackageName;
});

namespace {

constexpr const char* kTag = "store";

// Said in the message window (when the scene has one) and in the log at `level`.
void Say(const std::string& text, engine::LogLevel level = engine::LogLevel::Log) {
    engine::Log::Write(level, kTag, text);
    if (auto* window = MessageWindow::Instance) window->ShowMessage(text);
}

std::string UtcText(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // UTC keeps the logged times independent of the device's zone. A four-digit year gives 23
    // characters, so the buffer has room for the terminator.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

const char* StateName(platform::GooglePurchaseState state) {
    switch (state) {
        case platform::GooglePurchaseState::Purchased:
            return "Purchased";
        case platform::GooglePurchaseState::Cancelled:
            return "Cancelled";
        case platform::GooglePurchaseState::Refunded:
            return "Refunded";
    }
    // A value outside the three named states still gets a printable name instead of running off
    // the end of the function.
    return "Unknown";
}

}  // namespace

const std::vector<std::string>& StoreClass::ProductIds() {
    // Built on the first call and shared afterwards. Start registers from this list alone, so a
    // new id constant also has to be added here.
    static const std::vector<std::string> ids = {removeads,   gift1,       gift2,       gift3,
                                                 diamonds30,  diamonds65,  diamonds100, diamonds165,
                                                 diamonds255, diamonds520, diamonds888, diamonds1800};
    return ids;
}

void StoreClass::Awake() {
    // Set here already so that another object's Start can find the store.
    storeClass = this;
}

void StoreClass::Start() {
    storeClass = this;

    // Every product is consumable: ownership of ad removal and the gift packs lives in the player
    // record, never in the store.
    platform::ConfigurationBuilder builder = platform::ConfigurationBuilder::Instance();
    for (const std::string& id : ProductIds()) {
        // The same id is used for both shops, so a product must carry an identical id in each of
        // them.
        builder.AddProduct(
            id, platform::ProductType::Consumable,
            {{std::string(platform::kAppleAppStore), id}, {std::string(platform::kGooglePlay), id}});
    }

    // Built before the store is initialised: a purchase delivered without a validator would be
    // refused and answered as complete, with nothing granted.
    validator = std::make_unique<platform::ReceiptValidator>(publicKeyPem, packageName);

    if (auto* store = platform::PurchaseStore::Instance) {
        store->Initialize(*this, builder);
    } else {
        engine::Log::Error(kTag, "no purchase store in this scene: purchasing is unavailable");
        OnInitializeFailed(platform::InitializationFailureReason::PurchasingUnavailable);
    }

    // This appends a subscriber, so it must run once per instance; a second call would make each
    // order pay twice.
    SubscribeGrant();
}

// The context is looked up at each grant, not kept: it belongs to the start scene, not to this one.
void StoreClass::SubscribeGrant() {
    GetProduct.push_back([](const std::string& id) {
        if (auto* context = GameContext::gameContext)
            context->GetDia(id);
        else
            engine::Log::Error(kTag, "no GameContext to grant \"" + id + "\": the start scene creates it");
    });
}

void StoreClass::OnDestroy() {
    // Cleared only while it still names this object, so another instance that has registered
    // itself since is kept.
    if (storeClass == this) storeClass = nullptr;
    if (auto* store = platform::PurchaseStore::Instance) store->Forget(*this);
    m_Controller = nullptr;
}

void StoreClass::DoIapPurchase(const std::string& pId) {
    engine::Log::Info(kTag, pId);
    // The controller is null until OnInitialized runs and stays null if initialisation failed, so
    // a press at such a time only shows a message.
    if (!m_Controller) {
        Say("m_Controller is null");
        return;
    }
    platform::Product* product = m_Controller->WithID(pId);
    if (product && product->availableToPurchase) {
        // This is only a request; returning from it says nothing about payment. The outcome
        // arrives through ProcessPurchase or OnPurchaseFailed.
        m_Controller->InitiatePurchase(*product);
        return;
    }
    Say("no available product");
}

void StoreClass::OnInitialized(platform::StoreController& controller,
                               platform::ExtensionProvider& extensions) {
    Say("OnInitialized");
    // From here on DoIapPurchase can work. The pointer is borrowed and is dropped in OnDestroy.
    m_Controller = &controller;
    extensions.apple().RegisterPurchaseDeferredListener(
        [this](platform::Product& product) { OnDeferred(product); });
}

void StoreClass::OnInitializeFailed(platform::InitializationFailureReason reason) {
    engine::Log::Info(kTag, "Billing failed to initialize!");
    switch (reason) {
        case platform::InitializationFailureReason::PurchasingUnavailable:
            Say("Billing disabled!");
            break;
        case platform::InitializationFailureReason::NoProductsAvailable:
            Say("No products available for purchase!");
            break;
        case platform::InitializationFailureReason::AppNotKnown:
            Say("Is your App correctly uploaded on the relevant publisher console?", engine::LogLevel::Error);
            break;
    }
}

platform::PurchaseProcessingResult StoreClass::ProcessPurchase(const platform::PurchaseEventArgs& e) {
    // A missing validator counts as a failed check, so nothing can be granted without one.
    platform::ValidationResult result = validator ? validator->Validate(e.purchasedProduct.receipt)
                                                  : platform::ValidationResult{false, "no validator", {}};
    if (!result.valid) {
        engine::Log::Info(kTag, "receipt refused: " + result.failure);
        Say("Invalid receipt, not unlocking content");
        // Answering Complete ends the matter: a refused receipt is not kept for another delivery,
        // unlike a valid one whose grant failed.
        return platform::PurchaseProcessingResult::Complete;
    }

    Say("Receipt is valid. Contents:");
    bool granted = true;
    for (const platform::GooglePlayReceipt& receipt : result.receipts) {
        engine::Log::Info(kTag, receipt.productID);
        Say("productReceipt.productID:" + receipt.productID);
        engine::Log::Info(kTag, UtcText(receipt.purchaseDate()));
        engine::Log::Info(kTag, receipt.transactionID);
        engine::Log::Info(kTag, StateName(receipt.purchaseState));
        // Grant stands on the left of && so that it runs even after an earlier failure. If the
        // first of two orders fails and the second succeeds, the answer is Pending; on redelivery
        // the first is tried again and the second is skipped by its saved key. Cancelled and
        // refunded receipts are logged only and leave the answer unchanged.
        if (receipt.purchaseState == platform::GooglePurchaseState::Purchased)
            granted = Grant(receipt) && granted;
    }
    return granted ? platform::PurchaseProcessingResult::Complete
                   : platform::PurchaseProcessingResult::Pending;
}

bool StoreClass::Grant(const platform::GooglePlayReceipt& receipt) {
    const std::string key = OrderKey(receipt.transactionID);
    // A known order counts as success, because returning false would keep the purchase pending and
    // bring it back again.
    if (engine::PlayerPrefs::HasKey(key)) {
        engine::Log::Info(kTag,
                          "order " + receipt.transactionID + " was granted before: nothing more to give");
        return true;
    }
    if (GetProduct.empty()) {
        // Recording the order now would lose what was paid for; the store keeps it and tries again.
        engine::Log::Warning(kTag, "nothing is subscribed to the grant: order " + receipt.transactionID +
                                       " stays with the store for the next start");
        return false;
    }
    for (const auto& subscriber : GetProduct) subscriber(receipt.productID);
    // Only the presence of the key is tested later; the product id is stored as its value for
    // reference.
    engine::PlayerPrefs::SetString(key, receipt.productID);
    return true;
}

void StoreClass::OnPurchaseFailed(const platform::Product& /*product*/,
                                  platform::PurchaseFailureReason reason) {
    Say(std::string("purchase failed of reason : ") + platform::ReasonName(reason));
}

void StoreClass::OnDeferred(const platform::Product& product) {
    // A deferred purchase is only announced; nothing is granted or recorded at this point.
    Say("Purchase deferred: " + product.definition.id);
}
