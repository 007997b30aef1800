// The receipt check on its own: which receipts pass, and that everything else is refused without a
// crash, with no key, with a key of the wrong kind, and with the key given as a file.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/purchase/ReceiptValidator.h"
#include "platform/purchase/StoreLedger.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/platform/Receipts.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::GooglePurchaseState;
using platform::ReceiptValidator;
using platform::StoreLedger;
using platform_test::Envelope;
using platform_test::kPackage;
using platform_test::PurchaseFields;
using platform_test::SignedReceipt;

class ReceiptValidatorTest : public ::testing::Test {
protected:
    // Two key pairs for the whole suite: making one takes a fifth of a second.
    static void SetUpTestSuite() {
        // The store signs what the validators under test should accept. The stranger makes
        // receipts that are just as well formed but signed with a different key.
        store = new StoreLedger({});
        stranger = new StoreLedger({});
    }
    static void TearDownTestSuite() {
        delete store;
        delete stranger;
    }
    static inline StoreLedger* store = nullptr;
    static inline StoreLedger* stranger = nullptr;

    testsupport::LogCapture logs;
};

// Works on its own copy, so the caller's text stays as it was. The position must lie inside the
// text and the bit between 0 and 7. Flipping bit 3 turns 0x41 into 0x49.
std::string FlipBit(std::string text, std::size_t at, int bit) {
    text[at] = static_cast<char>(text[at] ^ (1 << bit));
    return text;
}

TEST_F(ReceiptValidatorTest, AGenuineReceiptGivesItsFieldsBack) {
    ReceiptValidator validator(store->PublicKeyPem(), kPackage);
    PurchaseFields fields;
    // A state other than purchased still gives a valid result: the check says the receipt is
    // genuine, not that the purchase stands. Callers have to look at the state themselves.
    fields.purchaseState = 1;
    platform::ValidationResult result = validator.Validate(SignedReceipt(*store, fields));
    ASSERT_TRUE(result.valid) << result.failure;
    ASSERT_EQ(result.receipts.size(), 1u);
    const platform::GooglePlayReceipt& r = result.receipts[0];
    EXPECT_EQ(r.productID, "65.diamonds");
    EXPECT_EQ(r.transactionID, "GPA.1234-5678-9012-34567");
    EXPECT_EQ(r.packageName, kPackage);
    // Milliseconds since the epoch, a value too large for 32 bits, so the field must stay 64 bits
    // wide on its way through the JSON.
    EXPECT_EQ(r.purchaseTimeMs, 1766620800000);
    EXPECT_EQ(r.purchaseState, GooglePurchaseState::Cancelled);
    EXPECT_EQ(r.purchaseDate().time_since_epoch(), std::chrono::milliseconds(1766620800000));
}

// Each row changes one thing about a genuine receipt; only the first two rows may pass.
TEST_F(ReceiptValidatorTest, EveryAlteredReceiptIsRefused) {
    struct Case {
        const char* what;
        // A function, so each receipt is built only when its row runs.
        std::function<std::string()> receipt;
        bool valid;
    };
    const PurchaseFields genuine;
    // The signed text and its signature are kept separately, so a row can pair a changed text with
    // the old signature or put the genuine pair into a false envelope.
    const std::string json = genuine.Json();
    const std::string signature = store->Sign(json);
    // Changes the fields first and signs afterwards. The signature is therefore correct, and a
    // refusal has to come from the check of the field itself.
    auto with = [&](std::function<void(PurchaseFields&)> change) {
        PurchaseFields f;
        change(f);
        return SignedReceipt(*store, f);
    };
    // The last row puts one space more than the size limit in front of a genuine receipt. Leading
    // spaces are legal JSON, so the length is the only thing wrong with it.
    const Case cases[] = {
        {"genuine", [&] { return SignedReceipt(*store); }, true},
        {"refunded, still a valid receipt",
         [&] { return with([](PurchaseFields& f) { f.purchaseState = 2; }); }, true},
        {"empty", [] { return std::string(); }, false},
        {"not JSON", [] { return std::string("receipt please"); }, false},
        {"JSON but not an object", [] { return std::string("[1,2,3]"); }, false},
        {"cut short",
         [&] {
             // Half of the text leaves the outer JSON object unclosed, so it must fail as a parse
             // error and not as a crash.
             std::string r = SignedReceipt(*store);
             return r.substr(0, r.size() / 2);
         },
         false},
        // The signed bytes changed after signing: the quantity in the product id.
        {"tampered product id",
         [&] {
             std::string changed = json;
             // Replaces the 11 characters of "65.diamonds" with a longer id. The result is still
             // good JSON with plausible fields, and only the signature shows the change.
             changed.replace(changed.find("65.diamonds"), 11, "1800.diamonds");
             return Envelope(genuine.orderId, changed, signature);
         },
         false},
        {"tampered whitespace", [&] { return Envelope(genuine.orderId, json + " ", signature); }, false},
        {"flipped signature bit",
         [&] {
             // The flip is made on the decoded bytes and the result is encoded again. The text
             // stays proper base64, so the refusal must come from verifying the signature and not
             // from decoding it.
             std::string raw;
             EXPECT_TRUE(platform::Base64Decode(signature, raw));
             return Envelope(genuine.orderId, json, platform::Base64Encode(FlipBit(raw, raw.size() / 2, 3)));
         },
         false},
        {"signature not base64", [&] { return Envelope(genuine.orderId, json, "!!" + signature.substr(2)); },
         false},
        {"no signature", [&] { return Envelope(genuine.orderId, json, ""); }, false},
        {"signed by another key", [&] { return SignedReceipt(*stranger); }, false},
        {"another package", [&] { return with([](PurchaseFields& f) { f.packageName = "com.other.game"; }); },
         false},
        {"unknown purchase state", [&] { return with([](PurchaseFields& f) { f.purchaseState = 7; }); },
         false},
        {"negative purchase time", [&] { return with([](PurchaseFields& f) { f.purchaseTime = -5; }); },
         false},
        {"empty order id", [&] { return with([](PurchaseFields& f) { f.orderId = ""; }); }, false},
        {"order id with a space", [&] { return with([](PurchaseFields& f) { f.orderId = "GPA 1"; }); },
         false},
        {"envelope names another order",
         [&] { return Envelope("GPA.0000-0000-0000-00000", json, signature); }, false},
        {"another store",
         [&] {
             nlohmann::json r = nlohmann::json::parse(SignedReceipt(*store));
             // The store name lies outside the signed text. The signature still matches after this
             // change, so the name needs a check of its own.
             r["Store"] = "AppleAppStore";
             return r.dump();
         },
         false},
        {"payload as an object instead of text",
         [&] {
             nlohmann::json r = nlohmann::json::parse(SignedReceipt(*store));
             // Puts in the very object that the text spells out. The content is the same, but the
             // type is wrong and must not be accepted in place of text.
             r["Payload"] = nlohmann::json::parse(r["Payload"].get<std::string>());
             return r.dump();
         },
         false},
        {"signed purchase that is not JSON",
         [&] { return Envelope(genuine.orderId, "not json", store->Sign("not json")); }, false},
        {"signed purchase lacking its state",
         [&] {
             nlohmann::json p = nlohmann::json::parse(json);
             // Signed again after the removal, so the signature is right. A missing state has to
             // be refused, not read as some default.
             p.erase("purchaseState");
             const std::string text = p.dump();
             return Envelope(genuine.orderId, text, store->Sign(text));
         },
         false},
        {"signed purchase with the state as text",
         [&] {
             nlohmann::json p = nlohmann::json::parse(json);
             // Text that looks like a number is not converted: the state must be a JSON number.
             p["purchaseState"] = "0";
             const std::string text = p.dump();
             return Envelope(genuine.orderId, text, store->Sign(text));
         },
         false},
        {"too long",
         [&] { return std::string(ReceiptValidator::kMaxReceiptBytes + 1, ' ') + SignedReceipt(*store); },
         false},
    };
    ReceiptValidator validator(store->PublicKeyPem(), kPackage);
    for (const Case& c : cases) {
        platform::ValidationResult result = validator.Validate(c.receipt());
        EXPECT_EQ(result.valid, c.valid) << c.what << ": " << result.failure;
        // Receipts are handed out exactly when the result is valid, so a caller that reads the
        // list after a refusal finds nothing in it.
        EXPECT_EQ(result.receipts.empty(), !c.valid) << c.what;
        if (!c.valid) {
            EXPECT_FALSE(result.failure.empty()) << c.what;
        }
    }
}

TEST_F(ReceiptValidatorTest, WithoutAUsableKeyEveryReceiptIsRefusedAndThatIsSaidOnce) {
    struct Case {
        const char* what;
        std::string key;
    };
    // The setting may hold the key itself or a file path, so each of these fails in its own way:
    // nothing given, text that is no key, and a file that cannot be read.
    const Case cases[] = {
        {"no key", ""},
        {"garbage PEM", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"},
        {"a missing file", "/nonexistent/store_public.pem"},
    };
    for (const Case& c : cases) {
        ReceiptValidator validator(c.key, kPackage);
        EXPECT_FALSE(validator.hasKey()) << c.what;
        // A validator without a key can still be called. It refuses even a genuine receipt instead
        // of letting it through unchecked.
        EXPECT_FALSE(validator.Validate(SignedReceipt(*store)).valid) << c.what;
    }
    // Repeats the first fault in a fourth validator. If each validator reported for itself, the
    // count below would be 4 and not 3.
    ReceiptValidator again("", kPackage);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "purchase"), 3)
        << "one line per kind of fault, said once each";
    // "AAAA" is the body of the garbage key above, so this checks that the log does not repeat
    // what was put in the setting.
    for (const engine::LogLine& line : logs.lines) EXPECT_EQ(line.message.find("AAAA"), std::string::npos);
}

TEST_F(ReceiptValidatorTest, TheKeySettingMayBeThePathOfTheStoresPublicKeyFile) {
    engine::storage_test::ScratchDir dir;
    StoreLedger onDisk(dir.path() / "store");
    // An empty path would hand the validator an empty setting, which means no key at all, so the
    // test stops here in that case.
    ASSERT_FALSE(onDisk.PublicKeyPath().empty());
    ReceiptValidator validator(onDisk.PublicKeyPath().string(), kPackage);
    EXPECT_TRUE(validator.hasKey());
    EXPECT_TRUE(validator.Validate(SignedReceipt(onDisk)).valid);
    // Shows that the key really comes from the file: a genuine receipt from the ledger in memory
    // was signed by another key and must fail.
    EXPECT_FALSE(validator.Validate(SignedReceipt(*store)).valid);
}

TEST_F(ReceiptValidatorTest, APrivateKeyGivenAsTheSettingIsNotAcceptedAsAPublicOne) {
    engine::storage_test::ScratchDir dir;
    StoreLedger onDisk(dir.path() / "store");
    // The path is put together by hand, so the file name has to follow the ledger's own naming.
    // With a wrong name the validator would meet a missing file, and the test would pass without
    // trying a private key.
    ReceiptValidator validator((dir.path() / "store" / "store_private.pem").string(), kPackage);
    EXPECT_FALSE(validator.hasKey());
}

TEST(Base64Test, RoundTripsAndRefusesEveryMalformedText) {
    // The lengths 0 to 6 go through each padding case twice or more. The last sample needs its
    // explicit length of 3 because it begins with a zero byte, which would otherwise end the
    // string at once.
    const std::string samples[] = {"",     "f",     "fo",     "foo",
                                   "foob", "fooba", "foobar", std::string("\0\xff\x10", 3)};
    for (const std::string& s : samples) {
        std::string back;
        ASSERT_TRUE(platform::Base64Decode(platform::Base64Encode(s), back)) << s;
        EXPECT_EQ(back, s);
    }
    // Three bytes become four characters. Six bytes need no padding, five leave two over and take
    // one "=", and four leave one over and take two.
    EXPECT_EQ(platform::Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(platform::Base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(platform::Base64Encode("foob"), "Zm9vYg==");
    // Besides wrong lengths, misplaced padding and a space, two entries have stray bits. "Zh=="
    // differs from "Zg==" only in the lowest bit of its second character, which belongs to no
    // byte. "Zm9vYmF=" does the same with one "=". Accepting them would give one value several
    // spellings.
    const char* bad[] = {"Zm9", "Zm9vYmF=", "Zm=v", "Zm9v YmFy", "Zg=a", "Zh==", "=Zm9", "Zm9vYg==Zm9v"};
    for (const char* text : bad) {
        std::string out;
        EXPECT_FALSE(platform::Base64Decode(text, out)) << text;
    }
}

}  // namespace
