// The store's folder on disk: owner-only rights, one key pair kept across runs, damaged files kept
// aside instead of overwritten, and unfinished purchases that survive a restart and a new key.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/purchase/ReceiptValidator.h"
#include "platform/purchase/StoreLedger.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/platform/Receipts.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using platform::StoreLedger;

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class StoreLedgerTest : public ::testing::Test {
protected:
    engine::storage_test::ScratchDir scratch;
    fs::path dir = scratch.path() / "store";
    testsupport::LogCapture logs;
};

TEST_F(StoreLedgerTest, TheFirstRunMakesAKeyPairOnlyTheOwnerCanRead) {
    StoreLedger ledger(dir);
    ASSERT_TRUE(ledger.hasKey());
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(ModeOf(dir / "store_private.pem"), 0600u);
    EXPECT_EQ(Read(dir / "store_public.pem"), ledger.PublicKeyPem());
    EXPECT_NE(Read(dir / "store_private.pem").find("BEGIN PRIVATE KEY"), std::string::npos);
    // Nothing of either key reaches the log.
    const std::string privateText = Read(dir / "store_private.pem");
    const std::string someKeyBytes = privateText.substr(privateText.find('\n') + 1, 40);
    const std::string somePublicBytes = ledger.PublicKeyPem().substr(30, 40);
    for (const engine::LogLine& line : logs.lines) {
        EXPECT_EQ(line.message.find(someKeyBytes), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(somePublicBytes), std::string::npos) << line.message;
    }
}

TEST_F(StoreLedgerTest, TheNextRunKeepsTheSameKeyAndTightensLooseRights) {
    std::string firstKey;
    {
        StoreLedger ledger(dir);
        firstKey = ledger.PublicKeyPem();
    }
    fs::permissions(dir / "store_private.pem", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    StoreLedger again(dir);
    EXPECT_EQ(again.PublicKeyPem(), firstKey);
    EXPECT_EQ(ModeOf(dir / "store_private.pem"), 0600u);
    EXPECT_EQ(ModeOf(dir), 0700u);
}

TEST_F(StoreLedgerTest, PendingPurchasesSurviveARestart) {
    {
        StoreLedger ledger(dir);
        ledger.Add({"GPA.1", "65.diamonds", "{\"a\":1}"});
        ledger.Add({"GPA.2", "removeads", "{\"b\":2}"});
        EXPECT_TRUE(ledger.Remove("GPA.1"));
        EXPECT_FALSE(ledger.Remove("GPA.1"));
    }
    EXPECT_EQ(ModeOf(dir / "pending.json"), 0600u);
    StoreLedger again(dir);
    ASSERT_EQ(again.pending().size(), 1u);
    EXPECT_EQ(again.pending()[0].orderId, "GPA.2");
    EXPECT_EQ(again.pending()[0].productId, "removeads");
    EXPECT_EQ(again.pending()[0].purchaseJson, "{\"b\":2}");
}

TEST_F(StoreLedgerTest, ADamagedPendingFileIsKeptAsideAndTheLedgerStartsEmpty) {
    const char* damaged[] = {"{\"orders\":[{\"orderId\":\"GPA.1\"", "[]", "{\"orders\":[{\"orderId\":5}]}",
                             ""};
    for (const char* text : damaged) {
        fs::create_directories(dir);
        Write(dir / "pending.json", text);
        {
            StoreLedger ledger(dir);
            EXPECT_TRUE(ledger.pending().empty()) << text;
            ledger.Add({"GPA.9", "gift1", "{}"});
        }
        EXPECT_EQ(Read(dir / "pending.json.bad-1"), text) << "kept as it was";
        EXPECT_EQ(StoreLedger(dir).pending().size(), 1u);
        fs::remove_all(dir);
    }
}

TEST_F(StoreLedgerTest, AnUnreadablePrivateKeyIsKeptAsideAndWaitingPurchasesAreSignedByTheNewOne) {
    const platform_test::PurchaseFields fields;
    {
        StoreLedger ledger(dir);
        ledger.Add({fields.orderId, fields.productId, fields.Json()});
    }
    Write(dir / "store_private.pem", "-----BEGIN PRIVATE KEY-----\nbroken\n-----END PRIVATE KEY-----\n");
    StoreLedger again(dir);
    ASSERT_TRUE(again.hasKey());
    EXPECT_TRUE(fs::exists(dir / "store_private.pem.bad-1"));
    EXPECT_EQ(Read(dir / "store_public.pem"), again.PublicKeyPem()) << "the public file follows the new key";
    ASSERT_EQ(again.pending().size(), 1u);
    const auto& waiting = again.pending()[0];
    platform::ReceiptValidator validator(again.PublicKeyPath().string(), platform_test::kPackage);
    EXPECT_TRUE(validator
                    .Validate(platform_test::Envelope(waiting.orderId, waiting.purchaseJson,
                                                      again.Sign(waiting.purchaseJson)))
                    .valid);
    EXPECT_GE(logs.Count(engine::LogLevel::Error, "purchase"), 1);
}

TEST_F(StoreLedgerTest, AFolderThatCannotBeMadeLeavesTheLedgerInMemory) {
    Write(scratch.path() / "file", "x");
    StoreLedger ledger(scratch.path() / "file" / "store");
    EXPECT_TRUE(ledger.inMemory());
    EXPECT_TRUE(ledger.hasKey());
    EXPECT_TRUE(ledger.PublicKeyPath().empty());
    ledger.Add({"GPA.1", "gift1", "{}"});
    EXPECT_EQ(ledger.pending().size(), 1u);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "purchase"), 1);
}

}  // namespace
