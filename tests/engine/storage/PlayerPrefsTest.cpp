/*
 * Checks that the static preference calls act on whichever store is installed at that moment. The
 * fixture drops the global store before and after each test, because that state is shared by the
 * whole process and would otherwise leak from one test into the next. One test runs with nothing
 * installed; the other installs a store on disk, swaps it for one in memory, then reopens the
 * file.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/storage/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::ScratchDir;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Reset(); }
    void TearDown() override { PlayerPrefs::Reset(); }
};

TEST_F(PlayerPrefsTest, WithoutAnInstalledStoreUsesAnEmptyOneInMemory) {
    EXPECT_FALSE(PlayerPrefs::Store().persistent());
    EXPECT_FALSE(PlayerPrefs::HasKey("STR_COINS"));
    PlayerPrefs::SetInt("STR_COINS", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_COINS"), 3);
    // After this the next call must meet an empty store again, not the one holding the 3.
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("STR_COINS"));
}

TEST_F(PlayerPrefsTest, ForwardsToTheInstalledStore) {
    ScratchDir dir;
    const fs::path file = dir.path() / KeyValueStore::kFileName;
    auto opened = KeyValueStore::Open(file);
    // The raw address is taken before the move below empties the owning pointer; it only serves to
    // recognise the store.
    const KeyValueStore* installed = opened.get();
    PlayerPrefs::Install(std::move(opened));
    EXPECT_EQ(&PlayerPrefs::Store(), installed);

    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "driver");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "driver");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    PlayerPrefs::Install(KeyValueStore::OpenInMemory());
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "the new store replaces the old one";
    // Reading through a second store on the same file shows that the writes reached the disk.
    auto reopened = KeyValueStore::Open(file);
    EXPECT_EQ(reopened->GetInt("coins"), 10);
    EXPECT_EQ(reopened->GetFloat("volume"), 0.5f);
    EXPECT_EQ(reopened->GetString("name"), "driver");
    EXPECT_FALSE(reopened->HasKey("gone"));

    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

}  // namespace
}  // namespace engine
