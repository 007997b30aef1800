/*
 * Checks a purchase receipt without a network: it unpacks two layers of JSON, verifies the RSA
 * signature over the innermost text and only then reads the purchase's fields and compares them.
 * The constructor loads the public key once, and if that fails the object still works but refuses
 * each receipt. Validate stops at the first failed check with a short reason for the log, and its
 * one successful path returns a single parsed receipt. It changes no member, so the same text gets
 * the same result each time.
 */
#include "platform/purchase/ReceiptValidator.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/purchase/StoreLedger.h"

namespace platform {

namespace {

constexpr const char* kTag = "purchase";
// Stops a path to some large file from being read into memory, and keeps a key file's size well
// within the int that BIO_new_mem_buf takes.
constexpr std::size_t kMaxKeyFileBytes = 64 * 1024;
constexpr std::size_t kMaxFieldBytes = 256;

using nlohmann::json;

// The marker may stand anywhere in the text, so leading blank lines do no harm. A setting without
// it is treated as a file path.
bool LooksLikePem(std::string_view text) {
    return text.find("-----BEGIN") != std::string_view::npos;
}

std::string ReadKeyFile(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path file{std::string(path)};
    auto size = std::filesystem::file_size(file, ec);
    // A missing or oversized file gives empty text, which the constructor treats as no key.
    if (ec || size > kMaxKeyFileBytes) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A short printable string field, present and of string type.
bool TextField(const json& doc, const char* name, std::string& out) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_string()) return false;
    const std::string& value = it->get_ref<const std::string&>();
    if (value.empty() || value.size() > kMaxFieldBytes) return false;
    // The range leaves out the space and control characters: "30.diamonds" passes and "30
    // diamonds" fails. Reading as unsigned char makes bytes from 0x80 up compare as large values,
    // so they fail too.
    for (unsigned char c : value)
        if (c < 0x21 || c > 0x7e) return false;
    out = value;
    return true;
}

bool IntegerField(const json& doc, const char* name, std::int64_t& out) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, so 9223372036854775808 would turn
    // negative in the cast; it is refused instead. A number written as 1.0 is a float and never
    // gets this far.
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(value);
    } else {
        out = it->get<std::int64_t>();
    }
    return true;
}

ValidationResult Refuse(std::string why) {
    return {false, std::move(why), {}};
}

}  // namespace

std::chrono::system_clock::time_point GooglePlayReceipt::purchaseDate() const {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(purchaseTimeMs));
}

// Owns the OpenSSL key; EVP_PKEY_free accepts null, so an empty holder can be destroyed as well.
struct ReceiptValidator::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

ReceiptValidator::ReceiptValidator(std::string_view publicKey, std::string packageName)
    : package(std::move(packageName)) {
    if (publicKey.empty()) {
        engine::Log::Once(engine::LogLevel::Error, kTag,
                          "no store public key is set: every receipt is refused");
        return;
    }
    const std::string pem = LooksLikePem(publicKey) ? std::string(publicKey) : ReadKeyFile(publicKey);
    BIO* bio = pem.empty() ? nullptr : BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* pkey = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    // A PEM public key of another kind, such as an elliptic curve one, parses but is refused here,
    // since receipts carry RSA signatures.
    if (!pkey || !EVP_PKEY_is_a(pkey, "RSA")) {
        EVP_PKEY_free(pkey);
        engine::Log::Once(
            engine::LogLevel::Error, kTag,
            LooksLikePem(publicKey)
                ? "the store public key setting is not an RSA public key: every receipt is refused"
                : "the store public key file cannot be read as an RSA public key: every receipt is refused");
        return;
    }
    // Set only on this path, so a non-null `key` means a usable RSA key; hasKey and Validate rely
    // on that.
    key = std::make_unique<Key>();
    key->pkey = pkey;
}

// Defined here because unique_ptr needs the complete Key type to delete it.
ReceiptValidator::~ReceiptValidator() = default;

ValidationResult ReceiptValidator::Validate(std::string_view receipt) const {
    if (!key) return Refuse("no store public key");
    if (receipt.empty()) return Refuse("empty receipt");
    if (receipt.size() > kMaxReceiptBytes) return Refuse("receipt too long");

    // The envelope.
    const json envelope = json::parse(receipt, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) return Refuse("receipt is not a JSON object");
    std::string storeName, envelopeOrder;
    if (!TextField(envelope, "Store", storeName) || storeName != "GooglePlay")
        return Refuse("not a GooglePlay receipt");
    if (!TextField(envelope, "TransactionID", envelopeOrder)) return Refuse("no transaction id");
    auto payloadText = envelope.find("Payload");
    if (payloadText == envelope.end() || !payloadText->is_string()) return Refuse("no payload");
    const json payload = json::parse(payloadText->get_ref<const std::string&>(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) return Refuse("payload is not a JSON object");
    auto signedText = payload.find("json");
    auto signatureText = payload.find("signature");
    if (signedText == payload.end() || !signedText->is_string() || signatureText == payload.end() ||
        !signatureText->is_string())
        return Refuse("payload lacks the purchase or its signature");

    // The signature, over the purchase JSON's exact bytes, before anything in it is believed.
    const std::string& message = signedText->get_ref<const std::string&>();
    std::string signature;
    // Empty text counts as valid base64, so an empty signature needs its own test.
    if (!Base64Decode(signatureText->get_ref<const std::string&>(), signature) || signature.empty())
        return Refuse("signature is not base64");
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Each OpenSSL result is compared with 1 because errors can be negative, and a negative number
    // would count as true.
    const bool verified =
        ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key->pkey) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!verified) return Refuse("signature does not verify");

    // The purchase itself.
    const json purchase = json::parse(message, nullptr, false);
    if (purchase.is_discarded() || !purchase.is_object()) return Refuse("purchase is not a JSON object");
    GooglePlayReceipt r;
    std::int64_t state = -1;
    if (!TextField(purchase, "orderId", r.transactionID) ||
        !TextField(purchase, "packageName", r.packageName) ||
        !TextField(purchase, "productId", r.productID) ||
        !TextField(purchase, "purchaseToken", r.purchaseToken) ||
        !IntegerField(purchase, "purchaseTime", r.purchaseTimeMs) ||
        !IntegerField(purchase, "purchaseState", state))
        return Refuse("purchase lacks a field or has one of the wrong kind");
    if (r.packageName != package) return Refuse("receipt is for another package");
    // The envelope lies outside the signature, so its order id counts only when it equals the
    // signed one.
    if (r.transactionID != envelopeOrder) return Refuse("envelope and purchase name different orders");
    if (r.purchaseTimeMs < 0) return Refuse("purchase time before 1970");
    // Checked before the cast so that the enum holds a named value. Cancelled (1) and Refunded (2)
    // purchases also come back as valid, so the caller must look at `purchaseState` before
    // granting anything.
    if (state < 0 || state > 2) return Refuse("unknown purchase state");
    r.purchaseState = static_cast<GooglePurchaseState>(state);

    ValidationResult result;
    result.valid = true;
    result.receipts.push_back(std::move(r));
    return result;
}

}  // namespace platform
