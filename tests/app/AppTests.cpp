// The cardrive executable end to end: its command line, a headless run on fresh and on damaged
// saved data, and the message when there is no display.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

struct ProcessRun {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cardrive-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs cardrive with `args` through the shell, `envPrefix` before it (e.g. "env -u DISPLAY").
    ProcessRun Cardrive(const std::string& args, const std::string& envPrefix = "") {
        fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::string cmd = envPrefix + " '" CARDRIVE_BIN "' " + args + " >'" + out.string() + "' 2>'" +
                          err.string() + "'";
        int status = std::system(cmd.c_str());
        ProcessRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    static int CountLines(const std::string& text, const std::string& needle) {
        int n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
        return n;
    }

    fs::path dir;
};

TEST_F(AppTest, HeadlessRunOnAFreshDataDirSavesTheStartingRecords) {
    fs::path data = dir / "data";
    ProcessRun r = Cardrive("--headless --frames 30 --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("scene \"Play0\""), std::string::npos) << r.out;
    EXPECT_EQ(CountLines(r.err, "error"), 0) << r.err;

    engine::Engine scope;
    auto store = engine::KeyValueStore::Open(data / engine::KeyValueStore::kFileName);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->GetString("C.active0", "absent"), "false");
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(store->GetString("STR_MAPLOCKED" + std::to_string(id), "absent"), "false") << id;
    EXPECT_FALSE(store->HasKey("C.active1"));  // locked cars are a default, not a write
}

TEST_F(AppTest, DamagedSavedDataIsKeptAsideAndTheGameStartsFresh) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    const std::string garbage(4096, 'x');
    std::ofstream(data / engine::KeyValueStore::kFileName, std::ios::binary) << garbage;

    ProcessRun r = Cardrive("--headless --frames 5 --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountLines(r.err, "error [storage]"), 1) << r.err;
    EXPECT_EQ(CountLines(r.err, "error"), 1) << r.err;

    int keptAside = 0;
    for (auto& entry : fs::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(std::string(engine::KeyValueStore::kFileName) + ".corrupt-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            ++keptAside;
            EXPECT_EQ(ReadFile(entry.path()), garbage);
        }
    }
    EXPECT_EQ(keptAside, 1);

    engine::Engine scope;
    auto store = engine::KeyValueStore::Open(data / engine::KeyValueStore::kFileName);
    EXPECT_EQ(store->GetString("C.active0", "absent"), "false");
}

TEST_F(AppTest, WithoutADisplaySaysHowToRunHeadless) {
    ProcessRun r = Cardrive("--data-dir '" + (dir / "data").string() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cardrive --headless"), std::string::npos) << r.err;
}

TEST_F(AppTest, BadCommandLinesAreRefusedWithUsage) {
    for (const char* args : {"--frames", "--headless --frames 0", "--headless --frames 3x", "--bogus",
                             "--data-dir"}) {
        ProcessRun r = Cardrive(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("usage: cardrive"), std::string::npos) << args;
    }
}

TEST(OptionsTest, ParsesTheFlags) {
    std::string error;
    auto o = Options::Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->dataDir, fs::path("/tmp/x"));
    auto defaults = Options::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->frames, 60);
    EXPECT_TRUE(defaults->dataDir.empty());
}

}  // namespace
