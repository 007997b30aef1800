/*
 * Runs a simulated app store in the scene: it matches the game's products against a price table,
 * asks the player about a purchase, records what is bought in the ledger and hands it to the
 * listener with a signed receipt. Outcomes go through one queue that Update drains, so the
 * listener hears them on a later frame. A purchase passes from InitiatePurchase through Answer and
 * Buy to Deliver, and ConfirmPendingPurchase ends it by taking it out of the ledger. Initialize
 * rebuilds the product list, so queued work holds ids or copies instead of product pointers. The
 * ledger must be set before Awake, and InitiatePurchase refuses everything until initialisation
 * has succeeded.
 */
#include "platform/purchase/PurchaseStore.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "platform/purchase/PurchaseDialog.h"

namespace platform {

PurchaseStore* PurchaseStore::Instance = nullptr;
static engine::StaticReset resetPurchaseStore([] { PurchaseStore::Instance = nullptr; });

namespace {

constexpr const char* kTag = "purchase";

// Always two decimals: 5.99 becomes "$5.99" and 0.5 would become "$0.50".
std::string PriceText(double usd) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", usd);
    return text;
}

// The first match wins. The result points into `catalogue`, so it is good only until that vector
// changes.
const StoreItem* Find(const std::vector<StoreItem>& catalogue, std::string_view id) {
    for (const StoreItem& item : catalogue)
        if (item.id == id) return &item;
    return nullptr;
}

// The identifier the store knows a product by: its GooglePlay id, else the game's own.
std::string_view StoreIdOf(const ProductDefinition& def) {
    // The view returned points into `def`, so the caller must use or copy it while the definition
    // lives.
    auto it = def.storeIds.find(kGooglePlay);
    return it != def.storeIds.end() ? std::string_view(it->second) : std::string_view(def.id);
}

}  // namespace

// The first field is compared with what StoreIdOf returns, so a product declared with a GooglePlay
// id has to be listed here under that id and not under the game's own.
std::vector<StoreItem> StoreSettings::DefaultCatalogue() {
    return {
        {"removeads", "Remove Ads", 1.99},       {"gift1", "Gift Pack 1", 5.99},
        {"gift2", "Gift Pack 2", 9.99},          {"gift3", "Gift Pack 3", 99.99},
        {"30.diamonds", "30 Diamonds", 0.99},    {"65.diamonds", "65 Diamonds", 1.99},
        {"100.diamonds", "100 Diamonds", 2.99},  {"165.diamonds", "165 Diamonds", 4.99},
        {"255.diamonds", "255 Diamonds", 6.99},  {"520.diamonds", "520 Diamonds", 13.99},
        {"888.diamonds", "888 Diamonds", 22.99}, {"1800.diamonds", "1800 Diamonds", 49.99},
    };
}

PurchaseStore::PurchaseStore() = default;
PurchaseStore::~PurchaseStore() = default;

void PurchaseStore::Awake() {
    CD_WIRED(ledger, "PurchaseStore", "give it a StoreLedger where the store object is built");
    Instance = this;
    // The callback captures this store, so the dialog must not outlive it; OnDestroy drops it.
    dialog = std::make_unique<PurchaseDialog>([this](DialogAnswer a) { Answer(a); });
}

void PurchaseStore::OnDestroy() {
    // A store that woke later has already put itself in `Instance`, and this check keeps it
    // reachable.
    if (Instance == this) Instance = nullptr;
    dialog.reset();
    listener = nullptr;
    // Queued work captures this store and would run on a dead object. A purchase whose delivery is
    // dropped here is still in the ledger.
    queue.clear();
}

// Entries are stamped in call order, so the queue stays sorted by frame and Update need only look
// at its front.
void PurchaseStore::Later(std::function<void()> work) {
    queue.push_back({engine::Time::frameCount(), std::move(work)});
}

void PurchaseStore::Update() {
    // Only work queued on an earlier frame runs; work queued while delivering waits for the next.
    const int now = engine::Time::frameCount();
    // Work queued in frame 10 is still held if Update runs later in frame 10, and runs in the
    // first Update of frame 11 or after.
    while (!queue.empty() && queue.front().frame < now) {
        // The entry leaves the queue before it runs, because the work may queue more or clear the
        // queue altogether.
        std::function<void()> work = std::move(queue.front().work);
        queue.pop_front();
        work();
    }
}

// The listener is kept by address, so it must stay alive until Forget or another Initialize. An
// open question is withdrawn without an answer, since the products it refers to are about to be
// replaced.
void PurchaseStore::Initialize(StoreListener& newListener, const ConfigurationBuilder& builder) {
    listener = &newListener;
    ready = false;
    askingId.clear();
    if (dialog) dialog->Hide();

    list.clear();
    bool anyListed = false;
    for (const ProductDefinition& def : builder.products()) {
        Product product;
        product.definition = def;
        // A product missing from the table still joins the list with Product's default fields, so
        // WithID finds it.
        if (const StoreItem* item = Find(settings.catalogue, StoreIdOf(def))) {
            product.metadata = {PriceText(item->priceUsd), item->title, item->priceUsd};
            product.availableToPurchase = true;
            anyListed = true;
        }
        list.push_back(std::move(product));
    }

    StoreInitOutcome outcome = settings.initOutcome;
    // One match is enough to succeed. With none, or with no products declared at all, Succeed
    // turns into NoProductsAvailable; a failure chosen in the settings stays as it is.
    if (outcome == StoreInitOutcome::Succeed && !anyListed) outcome = StoreInitOutcome::NoProductsAvailable;
    Later([this, outcome] {
        // Forget may have run between the call and this frame.
        if (!listener) return;
        switch (outcome) {
            case StoreInitOutcome::Succeed:
                // Set before the listener is told, so it may start a purchase from inside
                // OnInitialized, and because Deliver does nothing while this is false. Old
                // purchases follow only after OnInitialized has handed over the controller.
                ready = true;
                listener->OnInitialized(*this, *this);
                DeliverPending();
                return;
            case StoreInitOutcome::PurchasingUnavailable:
                listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
                return;
            case StoreInitOutcome::NoProductsAvailable:
                listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
                return;
            case StoreInitOutcome::AppNotKnown:
                listener->OnInitializeFailed(InitializationFailureReason::AppNotKnown);
                return;
        }
    });
}

void PurchaseStore::Forget(StoreListener& gone) {
    // A listener that leaves late must not disconnect the one that replaced it.
    if (listener != &gone) return;
    listener = nullptr;
    ready = false;
    askingId.clear();
    if (dialog) dialog->Hide();
}

// Searches by the game's own id, not the store's. The pointer is good until the next Initialize
// clears the list.
Product* PurchaseStore::WithID(std::string_view id) {
    for (Product& product : list)
        if (product.definition.id == id) return &product;
    return nullptr;
}

void PurchaseStore::RegisterPurchaseDeferredListener(std::function<void(Product&)> deferredListener) {
    onDeferred = std::move(deferredListener);
}

void PurchaseStore::InitiatePurchase(const Product& requested) {
    Product* product = WithID(requested.definition.id);
    // The id is copied because `requested` may be gone when the failure is delivered, and the
    // product is looked up again then.
    auto fail = [this, id = requested.definition.id](PurchaseFailureReason reason) {
        Later([this, id, reason] {
            Product* p = WithID(id);
            if (listener && p) listener->OnPurchaseFailed(*p, reason);
        });
    };
    if (!ready || !product)
        return fail(ready ? PurchaseFailureReason::ProductUnavailable
                          : PurchaseFailureReason::PurchasingUnavailable);
    if (!product->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    // An open question blocks every product, but a ledger entry blocks only its own: with an order
    // for "gift1" unfinished, "gift1" is refused while "gift2" can still be asked about.
    bool waiting = !askingId.empty();
    for (const StoreLedger::Pending& p : ledger->pending())
        waiting = waiting || p.productId == product->definition.id;
    if (waiting) return fail(PurchaseFailureReason::ExistingPurchasePending);

    askingId = product->definition.id;
    engine::Log::Info(kTag, "asking about " + askingId);
    if (settings.answer == DialogAnswer::Ask) {
        dialog->Show(product->metadata.localizedTitle, product->metadata.localizedPriceString);
    } else {
        // Queued like any other outcome, so a preset answer also arrives after this call has
        // returned, as a button press would.
        Later([this, answer = settings.answer] { Answer(answer); });
    }
}

const Product* PurchaseStore::asking() const {
    if (askingId.empty()) return nullptr;
    for (const Product& product : list)
        if (product.definition.id == askingId) return &product;
    return nullptr;
}

void PurchaseStore::Answer(DialogAnswer answer) {
    Product* product = askingId.empty() ? nullptr : WithID(askingId);
    // With no open purchase the answer is ignored, so a second press or a preset answer that
    // arrives after Forget does nothing. Ask is no answer and leaves the question open.
    if (!product || answer == DialogAnswer::Ask) return;
    dialog->Hide();
    askingId.clear();
    const std::string id = product->definition.id;
    switch (answer) {
        case DialogAnswer::Buy:
            Buy(*product);
            return;
        case DialogAnswer::Cancel:
            Later([this, id] {
                Product* p = WithID(id);
                if (listener && p) listener->OnPurchaseFailed(*p, PurchaseFailureReason::UserCancelled);
            });
            return;
        case DialogAnswer::Defer:
            // Kept in memory only; nothing reaches the ledger until ApproveDeferred calls Buy. The
            // question is already closed, so other purchases can go on meanwhile.
            deferredIds.push_back(id);
            Later([this, id] {
                Product* p = WithID(id);
                if (p && onDeferred) onDeferred(*p);
            });
            return;
        case DialogAnswer::Ask:
            return;
    }
}

bool PurchaseStore::ApproveDeferred(const std::string& productId) {
    for (auto it = deferredIds.begin(); it != deferredIds.end(); ++it) {
        if (*it != productId) continue;
        // Removes one entry per call, so a product deferred twice takes two approvals. The loop
        // has to end here because the erase invalidates `it`.
        deferredIds.erase(it);
        if (Product* product = WithID(productId)) Buy(*product);
        return true;
    }
    return false;
}

std::string PurchaseStore::NewOrderId() {
    unsigned char bytes[8] = {};
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // Unique within the run is what matters; the ledger's size and the clock keep it so.
        const auto now = engine::WallClock::Now().time_since_epoch().count();
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>((now >> (8 * i)) ^ ledger->pending().size());
    }
    std::uint64_t v = 0;
    for (unsigned char b : bytes) v = (v << 8) | b;
    char text[40];
    // Takes the decimal digits of `v` from the low end: 123456789012345678 gives
    // "GPA.5678-1234-7890-23456".
    std::snprintf(text, sizeof text, "GPA.%04u-%04u-%04u-%05u", static_cast<unsigned>(v % 10000),
                  static_cast<unsigned>((v / 10000) % 10000), static_cast<unsigned>((v / 100000000) % 10000),
                  static_cast<unsigned>((v / 1000000000000ull) % 100000));
    return text;
}

void PurchaseStore::Buy(Product& product) {
    const std::string orderId = NewOrderId();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch())
            .count();
    // "productId" is the store's identifier, while the ledger entry below keeps the game's own id,
    // which WithID needs at delivery. The dumped text is stored and later signed as it stands, so
    // it must not be parsed and written again on the way.
    nlohmann::json purchase = {
        {"orderId", orderId},
        {"packageName", settings.packageName},
        {"productId", std::string(StoreIdOf(product.definition))},
        {"purchaseTime", static_cast<std::int64_t>(ms)},
        {"purchaseState", 0},
        {"purchaseToken", Base64Encode(orderId + ":" + product.definition.id)},
    };
    // Into the ledger before anything is said: a crash from here on still delivers it next time.
    StoreLedger::Pending pending{orderId, product.definition.id, purchase.dump()};
    ledger->Add(pending);
    engine::Log::Info(kTag, "bought " + product.definition.id + " as order " + orderId);
    Later([this, pending] { Deliver(pending); });
}

// The payload is a JSON string inside the JSON receipt, which carries the signed text through
// unchanged. Signing happens at each delivery, so a purchase from an earlier run gets a signature
// from the current key.
std::string PurchaseStore::ReceiptFor(const StoreLedger::Pending& purchase) const {
    nlohmann::json payload = {{"json", purchase.purchaseJson},
                              {"signature", ledger->Sign(purchase.purchaseJson)}};
    nlohmann::json receipt = {{"Store", std::string(kGooglePlay)},
                              {"TransactionID", purchase.orderId},
                              {"Payload", payload.dump()}};
    return receipt.dump();
}

void PurchaseStore::Deliver(const StoreLedger::Pending& purchase) {
    Product* product = WithID(purchase.productId);
    if (!listener || !ready || !product) return;  // still in the ledger: the next initialisation retries
    // Filled in before ProcessPurchase, because the listener reads the receipt from this product
    // and ConfirmPendingPurchase needs its transaction id. On a Pending answer they stay set for a
    // later confirmation.
    product->hasReceipt = true;
    product->receipt = ReceiptFor(purchase);
    product->transactionID = purchase.orderId;
    PurchaseProcessingResult result = listener->ProcessPurchase(PurchaseEventArgs{*product});
    if (result == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(*product);
}

void PurchaseStore::ConfirmPendingPurchase(const Product& confirmed) {
    Product* product = WithID(confirmed.definition.id);
    // An empty transaction id means nothing is open, so a listener may confirm inside
    // ProcessPurchase and still return Complete: the second call ends here.
    if (!product || product->transactionID.empty()) return;
    ledger->Remove(product->transactionID);
    product->hasReceipt = false;
    product->receipt.clear();
    product->transactionID.clear();
}

void PurchaseStore::DeliverPending() {
    // A copy: delivering removes what the game completes.
    const std::vector<StoreLedger::Pending> waiting = ledger->pending();
    if (!waiting.empty())
        engine::Log::Info(kTag,
                          "delivering " + std::to_string(waiting.size()) + " unfinished purchase(s) again");
    for (const StoreLedger::Pending& purchase : waiting) Deliver(purchase);
}

}  // namespace platform
