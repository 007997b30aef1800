// The OS bridge stand-in: the store's market links become its web addresses, only web addresses
// reach the opener, the opener is a program started with an argument vector (no shell ever reads the
// address), the recorder keeps what was asked, and the share sheet goes to the clipboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Clipboard.h"
#include "engine/core/StaticReset.h"
#include "platform/host/HostBridge.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using platform::HostBridge;

class HostBridgeTest : public ::testing::Test {
protected:
    ~HostBridgeTest() override {
        engine::Clipboard::Install(nullptr);
        engine::StaticReset::RunAll();
    }
    testsupport::LogCapture logs;
};

TEST_F(HostBridgeTest, MarketLinksBecomeTheStoresWebAddresses) {
    const struct {
        const char* uri;
        const char* web;
    } cases[] = {
        {"market://details?id=com.korvane.cardrive",
         "https://play.google.com/store/apps/details?id=com.korvane.cardrive"},
        {"market://search?q=pub:Korvane+Games", "https://play.google.com/store/search?q=pub:Korvane+Games"},
        // Anything else is left as it is, for IsWebAddress to judge.
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"market://launch?id=x", "market://launch?id=x"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        // A store page only for a package name: the sibling games' names come from the server.
        {"market://details?id=com.korvane_2.x9",
         "https://play.google.com/store/apps/details?id=com.korvane_2.x9"},
        {"market://details?id=", "market://details?id="},
        {"market://details?id=a/../../b", "market://details?id=a/../../b"},
        {"market://details?id=a&referrer=x", "market://details?id=a&referrer=x"},
        {"market://details?id=a#b", "market://details?id=a#b"},
        {"market://details?q=a", "market://details?q=a"},
    };
    for (const auto& c : cases) EXPECT_EQ(HostBridge::WebAddressFor(c.uri), c.web) << c.uri;
    EXPECT_EQ(HostBridge::StorePageFor("com.korvane.siblingone"),
              "https://play.google.com/store/apps/details?id=com.korvane.siblingone");
}

TEST_F(HostBridgeTest, OnlyWebAddressesAreOpened) {
    const struct {
        const char* uri;
        bool opened;
    } cases[] = {
        {"https://example.org/", true},
        {"HTTP://example.org/page", true},
        {"market://details?id=com.korvane.cardrive", true},  // through its web address
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://launch?id=x", false},            // no web address for it
        {"market://details?id=@evil.test", false},  // not a package name
        {"https://", false},                        // no host
        {"https:///etc/passwd", false},
        {"https://example.org/a b", false},  // a space: not one address
        {"https://example.org/\na", false},  // a control character
        {"--help", false},                   // would read as an option of the opener
        {"", false},
    };
    for (const auto& c : cases) {
        HostBridge::requests.clear();
        EXPECT_EQ(HostBridge::OpenUrl(c.uri), c.opened) << c.uri;
        ASSERT_EQ(HostBridge::requests.size(), 1u) << c.uri;
        EXPECT_EQ(HostBridge::requests[0].kind, c.opened ? "open" : "refused") << c.uri;
        EXPECT_EQ(HostBridge::requests[0].target, c.uri);
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "host"), 10);
    EXPECT_TRUE(
        logs.Has("host", "refused to open \"javascript:alert(1)\": only http and https links are opened"));
}

TEST_F(HostBridgeTest, TheOpenerGetsTheAddressAsOneArgument) {
    const std::string url = "https://example.org/a;b$(c)";
    EXPECT_EQ(HostBridge::OpenerArguments(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(HostBridgeTest, NoShellReadsTheAddress) {
    // The opener here is `touch`, run in a scratch folder: a shell would run the `touch pwned` hidden
    // in the address and make "pwned"; run directly, touch makes one file named by the whole address.
    engine::storage_test::ScratchDir scratch;
    fs::create_directories(scratch.path() / "https:" / "x.test");
    HostBridge::mode = HostBridge::Mode::Desktop;
    HostBridge::opener = {"env", "--chdir=" + scratch.path().string(), "touch"};
    ASSERT_TRUE(HostBridge::OpenUrl("https://x.test/a;touch${IFS}pwned"));
    HostBridge::ReapOpeners(true);
    EXPECT_TRUE(fs::exists(scratch.path() / "https:" / "x.test" / "a;touch${IFS}pwned"));
    EXPECT_FALSE(fs::exists(scratch.path() / "pwned"));
    EXPECT_FALSE(fs::exists(scratch.path() / "https:" / "x.test" / "pwned"));
}

TEST_F(HostBridgeTest, TheOpenerNeitherReadsTheTerminalNorWritesOnTheGamesOutput) {
    // The opener here is a small shell program of the test's own (the address is only its $1): it
    // writes where its input and output lead.
    engine::storage_test::ScratchDir scratch;
    const fs::path seen = scratch.path() / "seen";
    HostBridge::mode = HostBridge::Mode::Desktop;
    HostBridge::opener = {"sh", "-c", "echo $(readlink /proc/$$/fd/0 /proc/$$/fd/1) > \"$0\"", seen.string()};
    ASSERT_TRUE(HostBridge::OpenUrl("https://example.org/"));
    HostBridge::ReapOpeners(true);
    std::ifstream in(seen);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "/dev/null /dev/null\n");
}

TEST_F(HostBridgeTest, AnOpenerThatCannotStartIsSaidAndAnswersFalse) {
    HostBridge::mode = HostBridge::Mode::Desktop;
    HostBridge::opener = {"/nonexistent/opener"};
    EXPECT_FALSE(HostBridge::OpenUrl("https://example.org/"));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "host"), 1);
}

TEST_F(HostBridgeTest, RecordModeNeverStartsAProgram) {
    engine::storage_test::ScratchDir scratch;
    HostBridge::opener = {"env", "--chdir=" + scratch.path().string(), "touch", "opened"};
    EXPECT_TRUE(HostBridge::OpenUrl("https://example.org/"));
    HostBridge::ReapOpeners(true);
    EXPECT_FALSE(fs::exists(scratch.path() / "opened"));
}

TEST_F(HostBridgeTest, NothingCanBeLaunchedOnADesktopUnlessListed) {
    EXPECT_FALSE(HostBridge::CanLaunch("com.android.vending"));
    EXPECT_FALSE(HostBridge::StartView("market://details?id=a", "com.android.vending"));
    EXPECT_TRUE(HostBridge::requests.empty());
    HostBridge::launchable = {"com.android.vending"};
    EXPECT_TRUE(HostBridge::CanLaunch("com.android.vending"));
    EXPECT_TRUE(HostBridge::StartView("market://details?id=a", "com.android.vending"));
    ASSERT_EQ(HostBridge::requests.size(), 1u);
    EXPECT_EQ(HostBridge::requests[0].kind, "view");
    EXPECT_EQ(HostBridge::requests[0].detail, "com.android.vending");
}

TEST_F(HostBridgeTest, TheShareSheetCopiesToTheClipboard) {
    // Headless there is no clipboard: the request is recorded and that is all.
    EXPECT_TRUE(HostBridge::Share("Car Drive", "text one", "Share Games"));
    std::vector<std::string> copied;
    bool accepts = true;
    engine::Clipboard::Install([&](const std::string& text) {
        copied.push_back(text);
        return accepts;
    });
    EXPECT_TRUE(HostBridge::Share("Car Drive", "text two", "Share Games"));
    accepts = false;
    EXPECT_FALSE(HostBridge::Share("Car Drive", "text three", "Share Games"));
    EXPECT_EQ(copied, (std::vector<std::string>{"text two", "text three"}));
    ASSERT_EQ(HostBridge::requests.size(), 3u);
    EXPECT_EQ(HostBridge::requests[0].kind, "share");
    EXPECT_EQ(HostBridge::requests[0].target, "text one");
    EXPECT_EQ(HostBridge::requests[0].detail, "Car Drive");
}

TEST_F(HostBridgeTest, TheProcessEndStartsTheNextOneInRecordMode) {
    HostBridge::mode = HostBridge::Mode::Desktop;
    HostBridge::launchable = {"x"};
    HostBridge::opener = {"true"};
    HostBridge::OpenUrl("https://example.org/");
    HostBridge::ReapOpeners(true);
    engine::StaticReset::RunAll();
    EXPECT_EQ(HostBridge::mode, HostBridge::Mode::Record);
    EXPECT_TRUE(HostBridge::requests.empty());
    EXPECT_TRUE(HostBridge::launchable.empty());
    EXPECT_EQ(HostBridge::opener, (std::vector<std::string>{"xdg-open"}));
}

}  // namespace
