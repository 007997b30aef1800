#pragma once
// What the purchase store keeps between runs, in its own folder (normally "<data dir>/store/"):
//
//   store/                 0700
//     store_private.pem    0600  the store's RSA key pair (2048 bits), PKCS#8 PEM; made on first use
//     store_public.pem     0644  its public half: the key the game's validator is given
//     pending.json         0600  purchases the game has not answered "complete" to yet
//
// With no folder everything lives in memory for the life of the ledger (tests, demos).
//
// Contract:
// - Key bytes are never logged or shown. A private key file that cannot be read is kept aside under
//   a new name and a new pair is made, with an error line; the pending purchases survive that,
//   because they are kept unsigned and signed each time they are delivered.
// - `Add` is durable when it returns (written to a new file, synced, renamed over the old one, the
//   folder synced); a write that fails keeps the purchase in memory and says so.
// - A damaged pending.json is kept aside under a new name, never overwritten, and the ledger starts
//   empty with an error line.
// Not thread-safe: main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StoreLedger {
public:
    // Opens (or makes) the ledger in `folder`; an empty path keeps it in memory.
    explicit StoreLedger(std::filesystem::path folder);
    ~StoreLedger();
    StoreLedger(const StoreLedger&) = delete;
    StoreLedger& operator=(const StoreLedger&) = delete;

    const std::filesystem::path& folder() const { return dir; }
    bool inMemory() const { return dir.empty(); }
    // Whether a key pair is in hand (false only when OpenSSL could not make one).
    bool hasKey() const;

    // The public key as PEM text, and the file holding it (empty in memory).
    std::string PublicKeyPem() const;
    std::filesystem::path PublicKeyPath() const;

    // RSA PKCS#1 v1.5 over SHA-256 of `message`, base64; empty when there is no key.
    std::string Sign(std::string_view message) const;

    // Purchases waiting for the game's answer: each is the purchase JSON as it will be signed.
    struct Pending {
        std::string orderId;
        std::string productId;
        std::string purchaseJson;
    };
    const std::vector<Pending>& pending() const { return waiting; }
    void Add(Pending purchase);
    // Forgets the order once the game has answered complete; false when it was not pending.
    bool Remove(std::string_view orderId);

private:
    void OpenKeys();
    void LoadPending();
    void SavePending() const;

    struct Key;
    std::filesystem::path dir;
    std::unique_ptr<Key> key;
    std::vector<Pending> waiting;
};

// Base64 (standard alphabet, with padding) both ways. Decode is strict: any character outside the
// alphabet, a bad length or bad padding gives false.
std::string Base64Encode(std::string_view bytes);
bool Base64Decode(std::string_view text, std::string& bytes);

}  // namespace platform
