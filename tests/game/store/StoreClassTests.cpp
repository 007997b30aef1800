// StoreClass in the real garage scene, on the store the garage builds: what the player reads in the
// message window (and the log) on each path, and that a paid order is granted once whatever happens
// to its receipt: tampered, replayed, or delivered again after the game went away without answering.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/garage/GarageStore.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/GameContext.h"
#include "game/progress/PlayerManager.h"
#include "game/store/StoreClass.h"
#include "game/ui/CarsView.h"
#include "game/ui/MessageWindow.h"
#include "platform/purchase/PurchaseStore.h"
#include "tests/game/GameFixture.h"
#include "tests/platform/Receipts.h"

namespace {

using content::GarageStore;
using platform::DialogAnswer;
using platform::StoreInitOutcome;
using platform_test::PurchaseFields;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Drives purchases through a loaded garage scene and checks the log, the message window, the
// grants and the order keys kept in PlayerPrefs. OpenGarage sets the store's options, loads the
// scene and adds a recording grant, but steps no frames; Ready goes on until the store has a
// controller. From there a test either buys through DoIapPurchase or passes a receipt it made
// itself to Deliver. Two records outlive one garage and decide what the next one grants: the
// ledger's pending orders and the order keys.
class StoreClassTest : public GameFixture {
protected:
    // The garage with the store answering as `outcome` and `answer` say; a test grant subscribed.
    void OpenGarage(StoreInitOutcome outcome = StoreInitOutcome::Succeed,
                    DialogAnswer answer = DialogAnswer::Ask) {
        // Both options are set before the scene loads, because the garage builds its store during
        // the load and these values decide how that store answers.
        GarageStore::options.initOutcome = outcome;
        GarageStore::options.answer = answer;
        StartGame();
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        store = StoreClass::storeClass;
        ASSERT_NE(store, nullptr);
        // Added to the list rather than replacing it, so other subscribers keep working. Reading
        // the window inside the callback shows what had been said by the time the grant ran, which
        // the final text could not tell.
        store->GetProduct.push_back([this](const std::string& id) {
            grants.push_back(id);
            shownAtGrant.push_back(Shown());
        });
        // Drops what loading the scene logged, so that Said() begins with what the test itself
        // sets off.
        logged.clear();
    }
    // Two frames are enough for initialisation to end and set m_Controller, which Deliver needs.
    // The second clear removes the "OnInitialized" line, so exact lists of messages can start at
    // the purchase.
    void Ready(DialogAnswer answer = DialogAnswer::Ask) {
        OpenGarage(StoreInitOutcome::Succeed, answer);
        Frames(2);
        ASSERT_NE(store->m_Controller, nullptr);
        logged.clear();
    }

    // What StoreClass logged (every message it shows is among these), in order.
    std::vector<std::string> Said() const {
        // Keeps the "store" lines alone, since other subsystems write to the same log and would
        // upset the exact comparisons.
        std::vector<std::string> out;
        for (const engine::LogLine& l : logged)
            if (l.tag == "store") out.push_back(l.message);
        return out;
    }
    // Gives an empty string while no window exists, so a missing window shows up as a failed
    // comparison instead of a null dereference.
    std::string Shown() const {
        return MessageWindow::Instance ? MessageWindow::Instance->txt->text : std::string();
    }

    // Hands `receipt` to ProcessPurchase as the store would, for the product it names.
    platform::PurchaseProcessingResult Deliver(const std::string& receipt,
                                               const char* product = "65.diamonds") {
        // Works on a copy, so the receipt does not stick to the controller's own product. The
        // result of WithID is dereferenced unchecked: the controller must exist and must list
        // `product`.
        platform::Product p = *store->m_Controller->WithID(product);
        p.receipt = receipt;
        p.hasReceipt = true;
        return store->ProcessPurchase(platform::PurchaseEventArgs{p});
    }

    // The garage's own ledger, so receipts signed with it match the key the garage checks against.
    // It must exist by the time of the call.
    const platform::StoreLedger& Signer() const { return *GarageStore::Ledger(); }

    StoreClass* store = nullptr;
    std::vector<std::string> grants;
    std::vector<std::string> shownAtGrant;  // the message window's text as each grant began
};

TEST_F(StoreClassTest, APurchaseAskedForBeforeInitialisationEndsIsRefused) {
    OpenGarage();
    // OpenGarage has stepped no frames, so the controller is still null here. The product id is
    // logged first, then the refusal.
    store->DoIapPurchase(StoreClass::diamonds65);
    EXPECT_THAT(Said(), ElementsAre("65.diamonds", "m_Controller is null"));
    EXPECT_EQ(Shown(), "m_Controller is null");
    // Initialisation can finish in these frames. The dialog still stays closed, which shows the
    // early request was dropped and not queued.
    Frames(3);
    EXPECT_FALSE(engine::UiDriver::IsActive(platform::PurchaseStore::kDialogName));
    EXPECT_THAT(grants, IsEmpty());
}

TEST_F(StoreClassTest, InitialisationSaysWhatTheStoreAnswered) {
    struct Case {
        StoreInitOutcome outcome;
        std::vector<std::string> said;
        engine::LogLevel lastLevel;
    };
    const Case cases[] = {
        {StoreInitOutcome::Succeed, {"OnInitialized"}, engine::LogLevel::Log},
        {StoreInitOutcome::PurchasingUnavailable,
         {"Billing failed to initialize!", "Billing disabled!"},
         engine::LogLevel::Log},
        {StoreInitOutcome::NoProductsAvailable,
         {"Billing failed to initialize!", "No products available for purchase!"},
         engine::LogLevel::Log},
        {StoreInitOutcome::AppNotKnown,
         {"Billing failed to initialize!",
          "Is your App correctly uploaded on the relevant publisher console?"},
         engine::LogLevel::Error},
    };
    for (const Case& c : cases) {
        // One test runs every row, so the fixture is rebuilt by hand: this TearDown ends what the
        // previous row, or gtest's own SetUp, began. The last row is left for gtest to tear down.
        TearDown();
        SetUp();
        OpenGarage(c.outcome);
        Frames(3);
        EXPECT_EQ(Said(), c.said) << static_cast<int>(c.outcome);
        // The window holds one text at a time, so after a failure it shows the reason and not the
        // "Billing failed to initialize!" line before it.
        EXPECT_EQ(Shown(), c.said.back());
        // The store's own last line: other subsystems (the promotion's request, answered on a worker
        // thread) may log in these frames too, in an order the machine's load decides.
        const auto last = std::find_if(logged.rbegin(), logged.rend(),
                                       [](const engine::LogLine& l) { return l.tag == "store"; });
        ASSERT_NE(last, logged.rend());
        EXPECT_EQ(last->level, c.lastLevel) << c.said.back();
        EXPECT_EQ(store->m_Controller != nullptr, c.outcome == StoreInitOutcome::Succeed);
        if (c.outcome != StoreInitOutcome::Succeed) {
            logged.clear();
            store->DoIapPurchase(StoreClass::removeads);
            EXPECT_THAT(Said(), ElementsAre("removeads", "m_Controller is null")) << "it stays uninitialised";
        }
    }
}

TEST_F(StoreClassTest, AProductTheStoreDoesNotListIsNotAvailable) {
    Ready();
    // Ready has to come first: without a controller the answer would be "m_Controller is null",
    // whatever the product.
    store->DoIapPurchase("5000.diamonds");
    EXPECT_THAT(Said(), ElementsAre("5000.diamonds", "no available product"));
    EXPECT_FALSE(engine::UiDriver::IsActive(platform::PurchaseStore::kDialogName));
}

TEST_F(StoreClassTest, BuyingInTheDialogSaysTheReceiptsContentsThenGrantsOnce) {
    Ready();
    store->DoIapPurchase(StoreClass::diamonds65);
    // With DialogAnswer::Ask the store waits for a click, so the dialog can be read before the
    // test presses BUY.
    ASSERT_TRUE(engine::UiDriver::IsActive(platform::PurchaseStore::kDialogName));
    EXPECT_EQ(engine::UiDriver::TextOf("txtStoreQuestion"), "Buy 65 Diamonds for $1.99?");
    ASSERT_TRUE(engine::UiDriver::Click(platform::PurchaseStore::kBuyButton));
    Frames(3);
    const std::vector<std::string> lines = Said();
    // Guards the four indexed reads below. The count is a minimum because more receipt lines
    // follow, the order id among them. lines[0] comes from the request, while the same text in
    // lines[2] comes from the receipt.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "65.diamonds");
    EXPECT_EQ(lines[1], "Receipt is valid. Contents:");
    EXPECT_EQ(lines[2], "65.diamonds");
    EXPECT_EQ(lines[3], "productReceipt.productID:65.diamonds");
    EXPECT_THAT(grants, ElementsAre("65.diamonds"));
    EXPECT_THAT(shownAtGrant, ElementsAre("productReceipt.productID:65.diamonds"))
        << "the receipt is read out first";
    // The order is on record, so the next delivery of it grants nothing.
    ASSERT_EQ(GarageStore::Ledger()->pending().size(), 0u);
    // The test does not know the order id beforehand, so it takes it from the log. rfind with
    // position 0 matches at the start of the line, so it works as a prefix test.
    const auto orderLine = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.rfind("GPA.", 0) == 0; });
    ASSERT_NE(orderLine, lines.end()) << "the order id is logged";
    EXPECT_EQ(engine::PlayerPrefs::GetString(StoreClass::OrderKey(*orderLine)), "65.diamonds");
}

TEST_F(StoreClassTest, ReceiptsThatFailTheCheckGrantNothingAndCompleteThePurchase) {
    struct Case {
        const char* what;
        std::function<std::string(const platform::StoreLedger&)> receipt;
    };
    // Each of the first four rows breaks one thing in an otherwise well-formed receipt, so a row
    // that gets through points at the check that let it pass.
    const Case cases[] = {
        {"tampered JSON",
         [](const platform::StoreLedger& s) {
             // The signature covers the original JSON; the product is swapped afterwards. 11 is
             // the length of "65.diamonds", so exactly the id is replaced and the JSON still
             // parses.
             const PurchaseFields f;
             std::string json = f.Json();
             const std::string sig = s.Sign(json);
             json.replace(json.find("65.diamonds"), 11, "1800.diamonds");
             return platform_test::Envelope(f.orderId, json, sig);
         }},
        {"flipped signature bit",
         [](const platform::StoreLedger& s) {
             // The bit is flipped in the decoded bytes and the result encoded again, so the Base64
             // stays well formed and the signature itself is what fails.
             const PurchaseFields f;
             std::string raw;
             platform::Base64Decode(s.Sign(f.Json()), raw);
             raw[17] = static_cast<char>(raw[17] ^ 0x10);
             return platform_test::Envelope(f.orderId, f.Json(), platform::Base64Encode(raw));
         }},
        {"another package",
         [](const platform::StoreLedger& s) {
             // The right key signs the changed fields, so the signature holds and the package name
             // is left as the reason to refuse.
             PurchaseFields f;
             f.packageName = "com.someone.else";
             return platform_test::SignedReceipt(s, f);
         }},
        {"signed by another key",
         [](const platform::StoreLedger&) {
             const platform::StoreLedger other{std::filesystem::path()};
             return platform_test::SignedReceipt(other);
         }},
        {"empty", [](const platform::StoreLedger&) { return std::string(); }},
        {"not JSON", [](const platform::StoreLedger&) { return std::string("{receipt"); }},
    };
    Ready();
    for (const Case& c : cases) {
        logged.clear();
        // Complete, not Pending: a pending order stays in the ledger and would come back at the
        // next garage, to fail the same check again.
        EXPECT_EQ(Deliver(c.receipt(Signer())), platform::PurchaseProcessingResult::Complete) << c.what;
        EXPECT_EQ(Said().back(), "Invalid receipt, not unlocking content") << c.what;
        EXPECT_EQ(Shown(), "Invalid receipt, not unlocking content");
    }
    EXPECT_THAT(grants, IsEmpty());
    // A refused receipt must leave no order key, or a genuine delivery with the same order id
    // would later count as already granted.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(StoreClass::OrderKey(PurchaseFields{}.orderId)));
}

TEST_F(StoreClassTest, AReceiptNotInThePurchasedStateIsReadOutButGrantsNothing) {
    Ready();
    for (int state : {1, 2}) {
        logged.clear();
        PurchaseFields f;
        f.purchaseState = state;
        // The suffix gives each state an order id of its own, so the second receipt cannot be
        // taken for a repeat of the first.
        f.orderId += std::to_string(state);
        EXPECT_EQ(Deliver(platform_test::SignedReceipt(Signer(), f)),
                  platform::PurchaseProcessingResult::Complete);
        const std::vector<std::string> lines = Said();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Receipt is valid. Contents:");
        EXPECT_EQ(lines[2], "productReceipt.productID:65.diamonds");
        // The signature is good, so the contents are read out before the state is judged: 1 ends
        // in "Cancelled" and 2 in "Refunded".
        EXPECT_EQ(lines.back(), state == 1 ? "Cancelled" : "Refunded");
    }
    EXPECT_THAT(grants, IsEmpty());
}

TEST_F(StoreClassTest, AReplayedReceiptGrantsNothingMore) {
    Ready();
    const std::string receipt = platform_test::SignedReceipt(Signer());
    // The first delivery grants and writes the order key; the second, with the same text, finds
    // that key and grants nothing.
    Deliver(receipt);
    Deliver(receipt);
    EXPECT_THAT(grants, ElementsAre("65.diamonds"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(StoreClass::OrderKey(PurchaseFields{}.orderId)), "65.diamonds");
    // Another order of the same product is a purchase of its own.
    PurchaseFields second;
    // Same product, different order id: grants are remembered by order, so buying 65 diamonds
    // twice has to pay out twice.
    second.orderId = "GPA.0000-1111-2222-33333";
    Deliver(platform_test::SignedReceipt(Signer(), second));
    EXPECT_THAT(grants, ElementsAre("65.diamonds", "65.diamonds"));
}

// The store still holds an order the game never answered (the game went away mid-delivery). At the
// next garage it comes again: granted once if it had not been, nothing if the grant had landed.
TEST_F(StoreClassTest, ARetriedDeliveryGrantsAnOrderOnlyIfItWasNotGrantedBefore) {
    struct Case {
        const char* what;
        bool grantedBefore;
        std::vector<std::string> grants;
    };
    const Case cases[] = {
        {"not granted before", false, {"gift1"}},
        {"granted before", true, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // SetUp does not empty the fixture's own vector, so grants of the row before would be
        // counted again.
        grants.clear();
        StartGame();
        PurchaseFields f;
        f.productId = "gift1";
        // The order goes into the ledger before the garage loads, so the store finds it pending
        // and delivers it during initialisation.
        GarageStore::Ledger()->Add({f.orderId, f.productId, f.Json()});
        // Stands for a game that had granted the order and saved its key, but went away before it
        // could answer the store.
        if (c.grantedBefore) engine::PlayerPrefs::SetString(StoreClass::OrderKey(f.orderId), "gift1");
        OpenGarage();
        Frames(3);
        EXPECT_EQ(grants, c.grants) << c.what;
        EXPECT_THAT(GarageStore::Ledger()->pending(), IsEmpty()) << c.what << ": answered complete";
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(StoreClass::OrderKey(f.orderId)));
        // And the garage after that hears nothing of it.
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        // Subscribed through StoreClass::storeClass, because `store` was set for the garage before
        // this one.
        StoreClass::storeClass->GetProduct.push_back([this](const std::string& id) { grants.push_back(id); });
        Frames(3);
        EXPECT_EQ(grants, c.grants) << c.what;
    }
}

TEST_F(StoreClassTest, APurchaseNothingCanGrantStaysWithTheStoreUntilSomethingCan) {
    OpenGarage(StoreInitOutcome::Succeed, DialogAnswer::Buy);
    Frames(2);  // the store starts and subscribes the game's grant
    // Cleared after the two frames, as the game's own grant is subscribed during them. The
    // fixture's recorder goes too, which leaves nobody to grant.
    store->GetProduct.clear();
    store->DoIapPurchase(StoreClass::diamonds100);
    Frames(3);
    ASSERT_EQ(GarageStore::Ledger()->pending().size(), 1u) << "answered Pending";
    const std::string order = GarageStore::Ledger()->pending()[0].orderId;
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(StoreClass::OrderKey(order))) << "not recorded as granted";
    EXPECT_EQ(Count(engine::LogLevel::Warning, "store"), 1);

    ASSERT_TRUE(engine->LoadSceneNow("Garage"));
    // Added before any frame runs, so the recorder is in place when the store delivers the pending
    // order again.
    StoreClass::storeClass->GetProduct.push_back([this](const std::string& id) { grants.push_back(id); });
    Frames(3);
    EXPECT_THAT(grants, ElementsAre("100.diamonds"));
    EXPECT_THAT(GarageStore::Ledger()->pending(), IsEmpty());
    EXPECT_EQ(engine::PlayerPrefs::GetString(StoreClass::OrderKey(order)), "100.diamonds");
}

TEST_F(StoreClassTest, CancellingOrDeferringSaysWhyAndGrantsNothing) {
    struct Case {
        DialogAnswer answer;
        const char* said;
    };
    const Case cases[] = {
        {DialogAnswer::Cancel, "purchase failed of reason : UserCancelled"},
        {DialogAnswer::Defer, "Purchase deferred: gift2"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The answer is passed in before the load, so the dialog settles itself and no button is
        // pressed here.
        Ready(c.answer);
        store->DoIapPurchase(StoreClass::gift2);
        Frames(3);
        EXPECT_THAT(Said(), ElementsAre("gift2", c.said));
        EXPECT_EQ(Shown(), c.said);
        EXPECT_THAT(grants, IsEmpty());
    }
}

TEST_F(StoreClassTest, TheGaragesRemoveAdsButtonOpensTheStoresDialogForRemoveads) {
    Ready();
    ASSERT_NE(CarsView::Instance, nullptr);
    // The panel is shown and given a frame first, so that its button can be clicked by name.
    CarsView::Instance->ShowPanel();
    Frames(1);
    ASSERT_TRUE(engine::UiDriver::Click("btnRemoveAds"));
    EXPECT_EQ(engine::UiDriver::TextOf("txtStoreQuestion"), "Buy Remove Ads for $1.99?");
    ASSERT_TRUE(engine::UiDriver::Click(platform::PurchaseStore::kBuyButton));
    Frames(3);
    EXPECT_THAT(grants, ElementsAre("removeads"));
}

TEST_F(StoreClassTest, WithoutAPublicKeyEveryReceiptIsInvalid) {
    StoreClass::publicKeyPem = "";
    StartGame();
    // A build that brings no key: the garage would fill the setting from its store, so empty it after.
    ASSERT_TRUE(engine->LoadSceneNow("Garage"));
    store = StoreClass::storeClass;
    StoreClass::publicKeyPem = "";
    // The validator is handed its key when it is constructed, so emptying the setting is followed
    // by building a new one. The receipt below carries the garage's own good signature, which
    // leaves the missing key as the reason to refuse.
    store->validator =
        std::make_unique<platform::ReceiptValidator>(StoreClass::publicKeyPem, StoreClass::packageName);
    Frames(2);
    store->GetProduct.push_back([this](const std::string& id) { grants.push_back(id); });
    logged.clear();
    Deliver(platform_test::SignedReceipt(Signer()));
    EXPECT_EQ(Said().back(), "Invalid receipt, not unlocking content");
    EXPECT_THAT(grants, IsEmpty());
}

}  // namespace
