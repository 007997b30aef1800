#pragma once
// Receipts written the way the store writes them, field by field, so a case can change one thing
// (a field, a byte, the signer) and keep the rest genuine.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/purchase/StoreLedger.h"

namespace platform_test {

inline constexpr const char* kPackage = "com.korvane.cardrive";

struct PurchaseFields {
    std::string orderId = "GPA.1234-5678-9012-34567";
    std::string packageName = kPackage;
    std::string productId = "65.diamonds";
    std::int64_t purchaseTime = 1766620800000;  // 2025-12-25 00:00:00 UTC
    int purchaseState = 0;
    std::string purchaseToken = "dG9rZW4=";

    std::string Json() const {
        return nlohmann::json{{"orderId", orderId},
                              {"packageName", packageName},
                              {"productId", productId},
                              {"purchaseTime", purchaseTime},
                              {"purchaseState", purchaseState},
                              {"purchaseToken", purchaseToken}}
            .dump();
    }
};

// The envelope around a purchase JSON and its signature, as the store delivers it.
inline std::string Envelope(const std::string& orderId, const std::string& purchaseJson,
                            const std::string& signature) {
    const nlohmann::json payload = {{"json", purchaseJson}, {"signature", signature}};
    return nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", orderId}, {"Payload", payload.dump()}}
        .dump();
}

inline std::string SignedReceipt(const platform::StoreLedger& signer, const PurchaseFields& fields = {}) {
    const std::string json = fields.Json();
    return Envelope(fields.orderId, json, signer.Sign(json));
}

}  // namespace platform_test
