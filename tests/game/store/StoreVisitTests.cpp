// The store as a scripted visit meets it, headless, on saved data in a folder: the garage's
// remove-ads button opens the store's dialog, its BUY button is pressed by name, and the receipt the
// store signs passes the game's check. The store's folder keeps one key pair, owner-only, across runs.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameProcess.h"
#include "app/Script.h"
#include "engine/core/Log.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

struct Visit {
    bool failed = true;
    std::string said;  // every "store", "purchase" and "script" line
};

Visit Play(const fs::path& dir, const std::string& text) {
    testsupport::LogCapture log;
    Visit v;
    {
        GameProcess process(ProcessConfig(ProcessMode::Headless).SavedIn(dir));
        std::string error;
        auto script = Script::Parse(text, true, error);
        EXPECT_TRUE(script) << error;
        if (!script) return v;
        EXPECT_TRUE(process.engine().LoadSceneNow(0));
        RunScriptHeadless(process.engine(), std::move(*script), 600, v.failed);
    }
    for (const engine::LogLine& l : log.lines)
        if (l.tag == "store" || l.tag == "purchase" || l.tag == "script") v.said += l.message + "\n";
    return v;
}

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreVisitTest, TheRemoveAdsButtonBuysThroughTheDialogAndTheReceiptPasses) {
    engine::storage_test::ScratchDir dir;
    const Visit v = Play(dir.path(),
                         "at 1 press btnPlay\n"
                         "at 1.5 press ShopView/btnClose\n"  // the new player's gift offer
                         "at 2 press CarsView/btnRemoveAds\n"
                         "at 2.5 press btnStoreBuy\n"
                         "at 3.5 quit\n");
    ASSERT_FALSE(v.failed) << v.said;
    EXPECT_NE(v.said.find("OnInitialized\nremoveads\n"), std::string::npos) << v.said;
    EXPECT_NE(v.said.find("Receipt is valid. Contents:\nremoveads\nproductReceipt.productID:removeads\n"),
              std::string::npos)
        << v.said;
    EXPECT_EQ(v.said.find("Invalid receipt"), std::string::npos) << v.said;

    const fs::path store = dir.path() / "store";
    EXPECT_EQ(ModeOf(store), 0700u);
    EXPECT_EQ(ModeOf(store / "store_private.pem"), 0600u);
    const std::string publicKey = Read(store / "store_public.pem");
    ASSERT_FALSE(publicKey.empty());
    EXPECT_EQ(v.said.find(publicKey.substr(27, 40)), std::string::npos) << "no key bytes in the log";

    // The next run signs with the same key, so receipts the game kept still check out.
    const Visit again = Play(dir.path(), "at 1 quit\n");
    EXPECT_FALSE(again.failed) << again.said;
    EXPECT_EQ(Read(store / "store_public.pem"), publicKey);
}

TEST(StoreVisitTest, CancelInTheDialogIsSaidAndTheDialogCloses) {
    engine::storage_test::ScratchDir dir;
    const Visit v = Play(dir.path(),
                         "at 1 press btnPlay\n"
                         "at 1.5 press ShopView/btnClose\n"  // the new player's gift offer
                         "at 2 press CarsView/btnRemoveAds\n"
                         "at 2.5 press btnStoreCancel\n"
                         "at 3 press btnStoreCancel\n"  // gone: this press is refused
                         "at 3.5 quit\n");
    EXPECT_TRUE(v.failed) << "the second press finds no dialog";
    EXPECT_NE(v.said.find("purchase failed of reason : UserCancelled"), std::string::npos) << v.said;
}

}  // namespace
