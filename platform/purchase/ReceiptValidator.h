#pragma once
// The local receipt check: the purchase module's validator, run by the game on every delivered
// purchase before anything is granted.
//
// A receipt is the store's JSON envelope {"Store", "TransactionID", "Payload"} whose Payload is a
// JSON string {"json", "signature"}: "json" is the purchase JSON exactly as the store signed it
// (orderId, packageName, productId, purchaseTime in milliseconds since 1970, purchaseState,
// purchaseToken) and "signature" the base64 RSA signature (PKCS#1 v1.5, SHA-256) of those bytes.
//
// Contract: a receipt is accepted only when the signature verifies against the public key setting,
// the purchase JSON parses with every field of the right type, and its package name is the game's.
// Everything else, an empty or oversized text included, is a receipt-security failure; Validate never
// throws and never crashes on any input (it has a fuzz target). With no usable key every receipt
// fails, and that is said once in the log. Key bytes are never logged.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class GooglePurchaseState { Purchased = 0, Cancelled = 1, Refunded = 2 };

struct GooglePlayReceipt {
    std::string productID;
    std::string transactionID;  // the order id
    std::string packageName;
    std::string purchaseToken;
    std::int64_t purchaseTimeMs = 0;  // milliseconds since 1970-01-01 UTC
    GooglePurchaseState purchaseState = GooglePurchaseState::Purchased;

    std::chrono::system_clock::time_point purchaseDate() const;
};

struct ValidationResult {
    bool valid = false;
    std::string failure;  // why it was refused, for the log (never key material); empty when valid
    std::vector<GooglePlayReceipt> receipts;
};

class ReceiptValidator {
public:
    // Longest receipt text looked at; longer ones fail unread.
    static constexpr std::size_t kMaxReceiptBytes = 64 * 1024;

    // `publicKey` is the setting as given: PEM text ("-----BEGIN PUBLIC KEY-----...") or the path of
    // a PEM file. `packageName` is the game's own package identifier.
    ReceiptValidator(std::string_view publicKey, std::string packageName);
    ~ReceiptValidator();
    ReceiptValidator(const ReceiptValidator&) = delete;
    ReceiptValidator& operator=(const ReceiptValidator&) = delete;

    bool hasKey() const { return key != nullptr; }
    ValidationResult Validate(std::string_view receipt) const;

private:
    struct Key;
    std::unique_ptr<Key> key;
    std::string package;
};

}  // namespace platform
