// The store stand-in driven frame by frame with a listener that writes down what it hears: the
// initialisation outcomes, the dialog and its three answers, a later frame for every answer, one
// purchase at a time, and the redelivery of what the game did not complete.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "platform/purchase/PurchaseStore.h"
#include "platform/purchase/ReceiptValidator.h"
#include "tests/platform/Receipts.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::DialogAnswer;
using platform::PurchaseProcessingResult;
using platform::PurchaseStore;
using platform::StoreInitOutcome;
using platform::StoreLedger;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes each notification as one line; answers ProcessPurchase with `answer`.
class Recorder : public platform::StoreListener {
public:
    // Holds notifications in arrival order. Tests compare the whole list, so an extra, missing or
    // misplaced notification fails them.
    std::vector<std::string> heard;
    std::vector<std::string> receipts;
    // Not owned, and null until OnInitialized has run. Tests that reach through it first need a
    // successful initialisation.
    platform::StoreController* controller = nullptr;
    // Read at the moment of each delivery, so a test can answer Pending first and Complete when
    // the same purchase comes back.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;

    void OnInitialized(platform::StoreController& c, platform::ExtensionProvider& extensions) override {
        controller = &c;
        heard.push_back("initialised");
        // Deferrals do not come through the listener's own methods, so they need this callback. It
        // keeps the recorder's address, and assigning a fresh Recorder to the fixture's listener
        // leaves that address unchanged.
        extensions.apple().RegisterPurchaseDeferredListener(
            [this](platform::Product& p) { heard.push_back("deferred " + p.definition.id); });
    }
    void OnInitializeFailed(platform::InitializationFailureReason reason) override {
        heard.push_back(std::string("init failed ") + platform::ReasonName(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& e) override {
        heard.push_back("process " + e.purchasedProduct.definition.id);
        // Kept apart from the notifications, so a test can clear those and still compare the
        // receipt of a first delivery with that of a later one.
        receipts.push_back(e.purchasedProduct.receipt);
        return answer;
    }
    void OnPurchaseFailed(const platform::Product& p, platform::PurchaseFailureReason reason) override {
        heard.push_back("failed " + p.definition.id + " " + platform::ReasonName(reason));
    }
};

class PurchaseStoreTest : public ::testing::Test {
protected:
    // The ledger outlives each store object and each case. That lets a second store find what the
    // first one left pending, and it also means the cases have to tidy up after themselves.
    static void SetUpTestSuite() { sharedLedger = std::make_shared<StoreLedger>(std::filesystem::path()); }
    static void TearDownTestSuite() { sharedLedger.reset(); }
    static inline std::shared_ptr<StoreLedger> sharedLedger;

    PurchaseStoreTest() { engine.AddSystem(std::make_unique<engine::EventSystem>()); }
    // Takes the front order off until none is left, so the loop ends only because Remove erases
    // the order it is given. Without it, an order left Pending would show up as an extra "process"
    // line at a later case's initialisation.
    ~PurchaseStoreTest() override {
        // Nothing a case left waiting leaks into the next one.
        while (!sharedLedger->pending().empty())
            sharedLedger->Remove(sharedLedger->pending().front().orderId);
    }

    // Builds a configured store but does not initialise it: the caller chooses when, and with
    // which listener and products. A null ledger means the suite's shared one. The reference is
    // good only until the store's game object is destroyed.
    PurchaseStore& Store(StoreInitOutcome outcome = StoreInitOutcome::Succeed,
                         DialogAnswer answer = DialogAnswer::Ask,
                         std::shared_ptr<StoreLedger> ledger = nullptr) {
        engine::BuildScope scope;
        auto* s = engine::GameObject::Create("PurchaseStore")->AddComponent<PurchaseStore>();
        s->ledger = ledger ? ledger : sharedLedger;
        // Must be the package that receipts are checked against, since the validator refuses a
        // receipt that names another one.
        s->settings.packageName = platform_test::kPackage;
        s->settings.initOutcome = outcome;
        s->settings.answer = answer;
        s->settings.catalogue = platform::StoreSettings::DefaultCatalogue();
        return *s;
    }
    // Declares each id as a consumable whose Google Play id is the same text, in the order given.
    // Prices are left out on purpose of the tests: they have to come from the store's catalogue.
    static platform::ConfigurationBuilder Products(std::initializer_list<const char*> ids) {
        platform::ConfigurationBuilder b = platform::ConfigurationBuilder::Instance();
        for (const char* id : ids)
            b.AddProduct(id, platform::ProductType::Consumable, {{std::string(platform::kGooglePlay), id}});
        return b;
    }
    // The cases count delays in frames. The step of a sixtieth of a second only gives the engine a
    // plausible time to advance by.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // A ready store with the given products.
    PurchaseStore& Ready(DialogAnswer answer,
                         std::initializer_list<const char*> ids = {"65.diamonds", "removeads"}) {
        // At least one id must be in the default catalogue. With none listed, initialisation fails
        // with NoProductsAvailable and the listener's controller stays null.
        PurchaseStore& s = Store(StoreInitOutcome::Succeed, answer);
        s.Initialize(listener, Products(ids));
        Frames(2);
        // Expects an empty recorder beforehand, which is why the looping cases assign a new one
        // before each call.
        EXPECT_THAT(listener.heard, ElementsAre("initialised"));
        // Drops the initialisation line, so that a test's expectations start with what its own
        // purchase brings about.
        listener.heard.clear();
        return s;
    }

    // Declared first and so destroyed last: the log is still being captured while the engine is
    // torn down.
    testsupport::LogCapture logs;
    engine::Engine engine;
    // Destroyed before the engine, so a store that is still alive at the end of a case must not
    // notify it during teardown.
    Recorder listener;
};

TEST_F(PurchaseStoreTest, InitialisationAnswersOnceOnALaterFrameAsTheSettingSays) {
    struct Case {
        StoreInitOutcome outcome;
        std::initializer_list<const char*> products;
        const char* heard;
    };
    const Case cases[] = {
        {StoreInitOutcome::Succeed, {"65.diamonds"}, "initialised"},
        {StoreInitOutcome::PurchasingUnavailable, {"65.diamonds"}, "init failed PurchasingUnavailable"},
        {StoreInitOutcome::NoProductsAvailable, {"65.diamonds"}, "init failed NoProductsAvailable"},
        {StoreInitOutcome::AppNotKnown, {"65.diamonds"}, "init failed AppNotKnown"},
        // The store lists none of what was asked for.
        {StoreInitOutcome::Succeed, {"999.diamonds"}, "init failed NoProductsAvailable"},
    };
    for (const Case& c : cases) {
        // Declared before the store is made and destroyed only after the store's object has been
        // destroyed and a frame has run, so the store has a live listener throughout the pass.
        Recorder r;
        PurchaseStore& s = Store(c.outcome);
        // Lets the store live through a frame first, so Initialize is called on a running object
        // and not on one just created.
        Frames(1);
        s.Initialize(r, Products(c.products));
        EXPECT_THAT(r.heard, IsEmpty()) << c.heard << ": nothing inside the call";
        Frames(1);
        // Gives a repeated answer time to appear. ElementsAre accepts exactly one entry, so a
        // second notification would fail the case.
        Frames(5);
        EXPECT_THAT(r.heard, ElementsAre(c.heard));
        // The outcome alone is not enough. For "999.diamonds" it is Succeed, yet OnInitialized
        // does not run, the controller stays null and the store must report itself uninitialised.
        EXPECT_EQ(s.initialized(), c.outcome == StoreInitOutcome::Succeed && r.controller);
        engine::Destroy(&s.gameObject());
        Frames(1);
    }
}

TEST_F(PurchaseStoreTest, ProductsCarryTheStoresPricesAndUnlistedOnesAreUnavailable) {
    // Two listed products and one unlisted: a single unknown id does not make the initialisation
    // fail.
    Ready(DialogAnswer::Ask, {"65.diamonds", "gift3", "unknown.thing"});
    platform::StoreController& c = *listener.controller;
    // The unlisted product is kept in the list and marked unavailable, hence three. The size is
    // asserted because the next check indexes the list.
    ASSERT_EQ(c.products().size(), 3u);
    EXPECT_EQ(c.products()[0].definition.id, "65.diamonds") << "declaration order";
    EXPECT_EQ(c.WithID("65.diamonds")->metadata.localizedPriceString, "$1.99");
    EXPECT_EQ(c.WithID("gift3")->metadata.localizedPriceString, "$99.99");
    EXPECT_TRUE(c.WithID("gift3")->availableToPurchase);
    EXPECT_FALSE(c.WithID("unknown.thing")->availableToPurchase);
    // An id that was not declared gives null, unlike "unknown.thing", which was declared and gives
    // a product that cannot be bought. Callers have to tell the two apart.
    EXPECT_EQ(c.WithID("nothing"), nullptr);
}

TEST_F(PurchaseStoreTest, TheDialogAsksWithThePriceAndItsButtonsAnswerOnALaterFrame) {
    struct Case {
        const char* button;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {PurchaseStore::kBuyButton, {"process 65.diamonds"}},
        {PurchaseStore::kCancelButton, {"failed 65.diamonds UserCancelled"}},
        {PurchaseStore::kLaterButton, {"deferred 65.diamonds"}},
    };
    for (const Case& c : cases) {
        // Clears the notifications, the receipts and the controller left by the previous pass.
        // Ready then fills the controller again from the new store.
        listener = Recorder{};
        PurchaseStore& s = Ready(DialogAnswer::Ask);
        listener.controller->InitiatePurchase(*listener.controller->WithID("65.diamonds"));
        Frames(1);
        ASSERT_TRUE(engine::UiDriver::IsActive(PurchaseStore::kDialogName)) << c.button;
        // The name and the price both come from the store's side, as the test declares nothing but
        // the id "65.diamonds".
        EXPECT_EQ(engine::UiDriver::TextOf("txtStoreQuestion"), "Buy 65 Diamonds for $1.99?");
        EXPECT_THAT(listener.heard, IsEmpty()) << "the dialog waits for a press";
        ASSERT_TRUE(engine::UiDriver::Click(c.button)) << c.button;
        // The dialog closes within the click itself, while the listener is told one frame later.
        // The game is therefore not called back from inside a button handler.
        EXPECT_FALSE(engine::UiDriver::IsActive(PurchaseStore::kDialogName));
        EXPECT_THAT(listener.heard, IsEmpty()) << c.button << ": the answer comes on a later frame";
        Frames(1);
        EXPECT_EQ(listener.heard, c.heard) << c.button;
        engine::Destroy(&s.gameObject());
        Frames(1);
    }
}

TEST_F(PurchaseStoreTest, TheDialogCoversEverythingBehindIt) {
    bool pressed = false;
    {
        // The braces end this build scope before Ready opens another one for the store.
        engine::BuildScope scope;
        engine::GameObject* canvas = engine::GameObject::Create("GameCanvas");
        // The dialog has to come out on top of a game canvas with sort order 10, not only of one
        // with a lower order.
        canvas->AddComponent<engine::Canvas>()->sortOrder = 10;
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        engine::GameObject* b = engine::GameObject::Create("btnBehind", &canvas->transform());
        b->AddComponent<engine::RectTransform>()->sizeDelta = {1280, 720};
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>()->onClick.AddListener([&] { pressed = true; });
    }
    Ready(DialogAnswer::Ask);
    listener.controller->InitiatePurchase(*listener.controller->WithID("removeads"));
    // No frame runs between the purchase request and this click, so the button must be out of
    // reach as soon as InitiatePurchase returns.
    EXPECT_FALSE(engine::UiDriver::Click("btnBehind"));
    EXPECT_FALSE(pressed);
}

TEST_F(PurchaseStoreTest, AHeadlessSettingAnswersByItselfOnALaterFrame) {
    struct Case {
        DialogAnswer answer;
        const char* heard;
    };
    const Case cases[] = {
        {DialogAnswer::Buy, "process removeads"},
        {DialogAnswer::Cancel, "failed removeads UserCancelled"},
        {DialogAnswer::Defer, "deferred removeads"},
    };
    for (const Case& c : cases) {
        listener = Recorder{};
        PurchaseStore& s = Ready(c.answer);
        listener.controller->InitiatePurchase(*listener.controller->WithID("removeads"));
        EXPECT_FALSE(engine::UiDriver::IsActive(PurchaseStore::kDialogName));
        // The first frame takes the configured answer and the second delivers it. A pressed dialog
        // button needs one frame only, because the press has already given the answer.
        Frames(1);
        EXPECT_THAT(listener.heard, IsEmpty())
            << c.heard << ": the answer, then the notification, a frame each";
        Frames(1);
        EXPECT_THAT(listener.heard, ElementsAre(c.heard));
        engine::Destroy(&s.gameObject());
        Frames(1);
    }
}

TEST_F(PurchaseStoreTest, EveryBoughtReceiptPassesTheGamesCheckWithTheStoresPublicKey) {
    Ready(DialogAnswer::Buy);
    listener.controller->InitiatePurchase(*listener.controller->WithID("65.diamonds"));
    Frames(2);
    ASSERT_EQ(listener.receipts.size(), 1u);
    // The key comes from the ledger that signed the receipt, so this runs the whole round:
    // purchase, signing, delivery and the game's check.
    platform::ReceiptValidator validator(sharedLedger->PublicKeyPem(), platform_test::kPackage);
    platform::ValidationResult result = validator.Validate(listener.receipts[0]);
    ASSERT_TRUE(result.valid) << result.failure;
    EXPECT_EQ(result.receipts[0].productID, "65.diamonds");
    EXPECT_EQ(result.receipts[0].purchaseState, platform::GooglePurchaseState::Purchased);
    // A search from the end that is limited to position 0 can match only at the start, so this
    // tests for the prefix "GPA.".
    EXPECT_EQ(result.receipts[0].transactionID.rfind("GPA.", 0), 0u);
    // The recorder answers Complete unless told otherwise, and that answer is what removes the
    // order from the ledger.
    EXPECT_THAT(sharedLedger->pending(), IsEmpty()) << "answered complete";
}

TEST_F(PurchaseStoreTest, OnePurchaseAtATime) {
    Ready(DialogAnswer::Ask);
    platform::StoreController& c = *listener.controller;
    c.InitiatePurchase(*c.WithID("65.diamonds"));
    // Made while the first purchase still waits for a press. It is turned away on the next frame
    // and neither replaces the first one nor queues behind it.
    c.InitiatePurchase(*c.WithID("removeads"));
    Frames(1);
    EXPECT_THAT(listener.heard, ElementsAre("failed removeads ExistingPurchasePending"));
    EXPECT_EQ(engine::UiDriver::TextOf("txtStoreQuestion"), "Buy 65 Diamonds for $1.99?")
        << "the first one stays";
}

TEST_F(PurchaseStoreTest, AnUnavailableProductFailsWithoutADialog) {
    // The listed product is there to let the initialisation succeed. With "unknown.thing" alone
    // there would be no controller to buy through.
    Ready(DialogAnswer::Ask, {"65.diamonds", "unknown.thing"});
    listener.controller->InitiatePurchase(*listener.controller->WithID("unknown.thing"));
    EXPECT_FALSE(engine::UiDriver::IsActive(PurchaseStore::kDialogName));
    // A refusal that needs no dialog still waits for a later frame, like the other answers.
    Frames(1);
    EXPECT_THAT(listener.heard, ElementsAre("failed unknown.thing ProductUnavailable"));
}

TEST_F(PurchaseStoreTest, APurchaseTheGameLeavesPendingIsDeliveredAgainAtTheNextInitialisationOnly) {
    PurchaseStore& s = Ready(DialogAnswer::Buy);
    listener.answer = PurchaseProcessingResult::Pending;
    listener.controller->InitiatePurchase(*listener.controller->WithID("65.diamonds"));
    Frames(2);
    ASSERT_THAT(listener.heard, ElementsAre("process 65.diamonds"));
    ASSERT_EQ(sharedLedger->pending().size(), 1u);

    // The first order is still in the ledger, so buying the same product again is refused. The
    // three frames also show that the pending order is not redelivered during this session.
    listener.controller->InitiatePurchase(*listener.controller->WithID("65.diamonds"));
    Frames(3);
    EXPECT_THAT(listener.heard,
                ElementsAre("process 65.diamonds", "failed 65.diamonds ExistingPurchasePending"));

    // The garage is built again: a new store object on the same ledger.
    engine::Destroy(&s.gameObject());
    Frames(1);
    listener.heard.clear();
    // Set before Initialize, because the redelivery follows in the frames right after it and reads
    // the answer then.
    listener.answer = PurchaseProcessingResult::Complete;
    // This store uses the Ask setting and nobody presses a button, so the "process" line can only
    // come from the order waiting in the ledger.
    Store().Initialize(listener, Products({"65.diamonds"}));
    Frames(2);
    // The order matters: the listener gets its controller before the old purchase arrives.
    EXPECT_THAT(listener.heard, ElementsAre("initialised", "process 65.diamonds"));
    // Only the notifications were cleared above, so the first entry is the original delivery and
    // the second is the redelivery.
    EXPECT_EQ(listener.receipts[0], listener.receipts[1]) << "the same order, signed by the same key";
    EXPECT_THAT(sharedLedger->pending(), IsEmpty());
    Frames(5);
    EXPECT_EQ(listener.heard.size(), 2u) << "a completed purchase is not delivered again";
}

TEST_F(PurchaseStoreTest, ConfirmingAPendingPurchaseLaterTakesItOutOfTheStore) {
    Ready(DialogAnswer::Buy);
    listener.answer = PurchaseProcessingResult::Pending;
    platform::Product& p = *listener.controller->WithID("removeads");
    listener.controller->InitiatePurchase(p);
    Frames(2);
    ASSERT_EQ(sharedLedger->pending().size(), 1u);
    // Takes effect within the call: the ledger is checked without running another frame.
    listener.controller->ConfirmPendingPurchase(p);
    EXPECT_THAT(sharedLedger->pending(), IsEmpty());
}

TEST_F(PurchaseStoreTest, ADeferredPurchaseThatIsApprovedLaterIsBought) {
    PurchaseStore& s = Ready(DialogAnswer::Defer);
    listener.controller->InitiatePurchase(*listener.controller->WithID("removeads"));
    Frames(2);
    EXPECT_THAT(s.deferred(), ElementsAre("removeads"));
    // Only a product that is waiting can be approved. This one is in the catalogue but was not
    // deferred, so the call answers false.
    EXPECT_FALSE(s.ApproveDeferred("65.diamonds"));
    // Approval turns the deferral into an ordinary delivery on the next frame and takes the
    // product off the waiting list.
    EXPECT_TRUE(s.ApproveDeferred("removeads"));
    Frames(1);
    EXPECT_THAT(listener.heard, ElementsAre("deferred removeads", "process removeads"));
    EXPECT_THAT(s.deferred(), IsEmpty());
}

TEST_F(PurchaseStoreTest, AForgottenListenerHearsNothingMore) {
    PurchaseStore& s = Ready(DialogAnswer::Buy);
    listener.controller->InitiatePurchase(*listener.controller->WithID("removeads"));
    // Comes while the purchase is under way. Its notification would be due after two frames, so
    // the three below would show it if the listener were still known.
    s.Forget(listener);
    Frames(3);
    EXPECT_THAT(listener.heard, IsEmpty());
}

}  // namespace
