// libFuzzer target for the receipt reader and validator: outside input reaches them from the store.
//
// Each input is used three ways: as a whole receipt for Validate (with a real key), and as the
// envelope and as the purchase JSON for the two readers Validate is made of, which the signature
// would otherwise hide from mutation. An input that starts with "S:" is also signed by the harness's
// store and wrapped in an envelope first, so the whole path past a good signature is fuzzed too
// (slower: one RSA signature each).
// Nothing here may crash, leak or trip a sanitizer, and a receipt is accepted only with a signature
// that verifies.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/purchase/Json.h"
#include "platform/purchase/ReceiptValidator.h"
#include "platform/purchase/StoreLedger.h"

namespace {

constexpr const char* kPackage = "com.korvane.cardrive";

struct Harness {
    platform::StoreLedger store{std::filesystem::path()};
    platform::ReceiptValidator validator{store.PublicKeyPem(), kPackage};
    Harness() {
        engine::Log::SetSink([](const engine::LogLine&) {});
        if (!validator.hasKey()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    platform::ValidationResult result = harness.validator.Validate(input);
    if (result.valid != !result.receipts.empty()) std::abort();
    if (result.valid) {
        // Accepted: it must have been signed by the store's key over a purchase of this package.
        if (result.receipts[0].packageName != kPackage) std::abort();
    }

    if (input.substr(0, 2) == "S:") {
        const std::string purchase(input.substr(2));
        const nlohmann::json payload = {{"json", purchase}, {"signature", harness.store.Sign(purchase)}};
        const nlohmann::json parsed = nlohmann::json::parse(purchase, nullptr, false);
        std::string order = "GPA.1";
        if (parsed.is_object() && parsed.contains("orderId") && parsed["orderId"].is_string())
            order = parsed["orderId"].get<std::string>();
        const std::string receipt = platform::Dump(
            {{"Store", "GooglePlay"}, {"TransactionID", order}, {"Payload", platform::Dump(payload)}});
        platform::ValidationResult signedResult = harness.validator.Validate(receipt);
        if (signedResult.valid && signedResult.receipts[0].transactionID != order) std::abort();
    }

    platform::ReceiptValidator::SignedPurchase envelope;
    std::string failure;
    if (!platform::ReceiptValidator::ReadEnvelope(input, envelope, failure) && failure.empty()) std::abort();

    platform::GooglePlayReceipt receipt;
    failure.clear();
    if (platform::ReceiptValidator::ReadPurchase(input, kPackage, receipt, failure)) {
        if (receipt.purchaseTimeMs < 0 || static_cast<int>(receipt.purchaseState) > 2) std::abort();
    } else if (failure.empty()) {
        std::abort();
    }
    return 0;
}
