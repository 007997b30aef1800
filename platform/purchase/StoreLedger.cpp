/*
 * Holds the store's RSA key pair and the purchases the game has not finished with, on disk when
 * the folder can be used and otherwise in memory only. Construction settles the folder, then loads
 * or makes the keys, then reads the pending list. After that, Add and Remove change the list and
 * rewrite its whole file. An empty `dir` means memory only, and the functions that touch files
 * test for it first. The base64 pair at the end turns signatures into text for the receipt and
 * back again for the validator.
 */
#include "platform/purchase/StoreLedger.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/DurableFile.h"
#include "platform/purchase/Json.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kTag = "purchase";
constexpr const char* kPrivateFile = "store_private.pem";
constexpr const char* kPublicFile = "store_public.pem";
constexpr const char* kPendingFile = "pending.json";

struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

// Gives empty text on failure. The private key is written without a passphrase, which is why
// OpenKeys saves its file with owner-only rights.
std::string PemOf(EVP_PKEY* pkey, bool privatePart) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio) return {};
    int ok = privatePart ? PEM_write_bio_PrivateKey(bio.get(), pkey, nullptr, nullptr, 0, nullptr, nullptr)
                         : PEM_write_bio_PUBKEY(bio.get(), pkey);
    if (ok != 1) return {};
    char* data = nullptr;
    // `data` points into the BIO's own memory, so the text is copied out before the BIO is freed.
    long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

struct StoreLedger::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

StoreLedger::StoreLedger(fs::path folder) : dir(std::move(folder)) {
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        // This call reuses `ec`, but a folder that is still missing makes it fail as well, so the
        // one test below covers that case too.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            engine::Log::Error(kTag, "the store's folder " + dir.string() + " cannot be used (" +
                                         ec.message() + "): purchases are kept in memory this run");
            // From here on an empty path switches the key and pending files off.
            dir.clear();
        }
    }
    OpenKeys();
    LoadPending();
}

StoreLedger::~StoreLedger() = default;

bool StoreLedger::hasKey() const {
    return key && key->pkey;
}

void StoreLedger::OpenKeys() {
    key = std::make_unique<Key>();
    const fs::path privateFile = dir.empty() ? fs::path() : dir / kPrivateFile;
    std::error_code ec;
    if (!privateFile.empty() && fs::exists(privateFile, ec)) {
        bool readOk = false;
        std::string pem = ReadAll(privateFile, readOk);
        Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
        if (readOk && bio) key->pkey = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
        // Wipes the private key's text once it is parsed. It cannot come earlier, because the BIO
        // reads straight from this buffer.
        OPENSSL_cleanse(pem.data(), pem.size());
        if (key->pkey && EVP_PKEY_is_a(key->pkey, "RSA")) {
            // An older copy may have been made by hand with wider rights.
            fs::permissions(privateFile, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
            return;
        }
        // Reached when nothing was parsed or the key is not RSA. The pointer is cleared so that
        // the holder cannot free the same key twice.
        EVP_PKEY_free(key->pkey);
        key->pkey = nullptr;
        engine::Log::Error(kTag, "the store's private key file cannot be read: a new key pair is made");
        KeepAside(privateFile, kTag);
    }

    // The size is cast because the function takes variable arguments and reads a size_t, and a
    // plain int need not have that width. Purchases still pending survive a new pair, since they
    // are signed at delivery.
    key->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
    if (!key->pkey) {
        engine::Log::Error(kTag, "no key pair could be made: receipts go unsigned");
        return;
    }
    // Without a folder the pair lives only as long as this object.
    if (privateFile.empty()) return;
    std::string pem = PemOf(key->pkey, true);
    bool saved = !pem.empty() && WriteDurably(privateFile, pem, 0600);
    OPENSSL_cleanse(pem.data(), pem.size());
    // Written only once the private key is saved, so no public key is stored for a private one
    // that was lost. If either write fails, the pair in memory still signs for this run.
    saved = saved && WriteDurably(dir / kPublicFile, PemOf(key->pkey, false), 0644);
    if (saved)
        engine::Log::Info(kTag, "made the store's key pair in " + dir.string());
    else
        engine::Log::Error(kTag, "the store's key pair could not be saved in " + dir.string());
}

std::string StoreLedger::PublicKeyPem() const {
    return hasKey() ? PemOf(key->pkey, false) : std::string();
}

fs::path StoreLedger::PublicKeyPath() const {
    return dir.empty() ? fs::path() : dir / kPublicFile;
}

std::string StoreLedger::Sign(std::string_view message) const {
    if (!hasKey()) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string signature;
    std::size_t size = 0;
    // The first EVP_DigestSign has a null buffer and only reports the space needed; the second
    // fills it and sets the true length. A 2048-bit key gives 256 bytes, which become 344 base64
    // characters.
    if (ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key->pkey) == 1 &&
        EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) == 1) {
        signature.resize(size);
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1) {
            signature.resize(size);
        } else {
            signature.clear();
        }
    }
    EVP_MD_CTX_free(ctx);
    return signature.empty() ? std::string() : Base64Encode(signature);
}

void StoreLedger::LoadPending() {
    if (dir.empty()) return;
    const fs::path file = dir / kPendingFile;
    std::error_code ec;
    // No file is the normal state before the first purchase, so it is not logged.
    if (!fs::exists(file, ec)) return;
    bool readOk = false;
    std::string text = ReadAll(file, readOk);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // The order matters: `contains` is asked only of an object, and the lookup only of a key known
    // to exist.
    bool ok = readOk && doc.is_object() && doc.contains("orders") && doc["orders"].is_array();
    std::vector<Pending> loaded;
    if (ok) {
        for (const nlohmann::json& entry : doc["orders"]) {
            if (!entry.is_object() || !entry.contains("orderId") || !entry["orderId"].is_string() ||
                !entry.contains("productId") || !entry["productId"].is_string() || !entry.contains("json") ||
                !entry["json"].is_string()) {
                // One bad entry rejects the whole file. Entries are gathered in `loaded`, so
                // `waiting` stays empty and is never half filled.
                ok = false;
                break;
            }
            loaded.push_back({entry["orderId"].get<std::string>(), entry["productId"].get<std::string>(),
                              entry["json"].get<std::string>()});
        }
    }
    if (!ok) {
        engine::Log::Error(
            kTag, "the store's pending purchases file is damaged: it is kept aside, none are redelivered");
        KeepAside(file, kTag);
        return;
    }
    waiting = std::move(loaded);
}

// Writes the full list in purchase order. After a failed write `waiting` is still right, and the
// next Add or Remove tries again with all of it.
void StoreLedger::SavePending() const {
    if (dir.empty()) return;
    nlohmann::json orders = nlohmann::json::array();
    for (const Pending& p : waiting)
        orders.push_back({{"orderId", p.orderId}, {"productId", p.productId}, {"json", p.purchaseJson}});
    nlohmann::json doc = {{"orders", orders}};
    if (!WriteDurably(dir / kPendingFile, Dump(doc), 0600)) {
        engine::Log::Error(
            kTag, "the store's pending purchases could not be saved: they are kept in memory this run");
    }
}

void StoreLedger::Add(Pending purchase) {
    waiting.push_back(std::move(purchase));
    // Saved before returning, because Buy counts on the purchase being recorded before it queues
    // the delivery.
    SavePending();
}

bool StoreLedger::Remove(std::string_view orderId) {
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->orderId == orderId) {
            waiting.erase(it);
            SavePending();
            return true;
        }
    }
    // An unknown order leaves both the list and the file untouched.
    return false;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs under two bytes. Three
    // bytes become four characters: "Man" is 0x4D616E, split into 19, 22, 5 and 46, giving "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left over, and the missing ones count as zero: "M" gives "TQ==" and
        // "Ma" gives "TWE=".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict: line breaks, spaces and missing padding are refused. Empty text succeeds with no bytes,
// and after a failure `bytes` may hold part of the output.
bool Base64Decode(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    auto value = [](char c) -> int {
        const char* at = std::strchr(kAlphabet, c);
        // strchr also finds the terminating zero of the alphabet, so a zero character must be
        // ruled out or it would count as digit 64.
        return (c != '\0' && at) ? static_cast<int>(at - kAlphabet) : -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Padding is recognised only in the last group; elsewhere '=' is not in the alphabet and
        // fails as a bad digit.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = (k >= 4 - pad) ? 0 : value(text[i + k]);
            if (d < 0) return false;
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // "TQ==" gives 0x4D0000 and so the one byte "M". "TR==" gives 0x4D1000, whose leftover
        // bits make the test below refuse it.
        bytes += static_cast<char>((v >> 16) & 0xff);
        if (pad < 2) bytes += static_cast<char>((v >> 8) & 0xff);
        if (pad < 1) bytes += static_cast<char>(v & 0xff);
        // Bits below the padding must be zero, so each byte string has one encoding.
        if ((pad == 1 && (v & 0xff) != 0) || (pad == 2 && (v & 0xffff) != 0)) return false;
    }
    return true;
}

}  // namespace platform
