// The cardrive executable end to end: its command line, a headless run on fresh and on damaged
// saved data, the race a headless run opens, screenshots (their formats, and a run interrupted
// before one), and what the player is told when there is no display or no sound card.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/ProcessRun.h"

namespace fs = std::filesystem;

namespace {

using testsupport::CountLines;
using testsupport::ProcessRun;
using testsupport::ReadFile;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cardrive-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The shell command that runs cardrive with `args`, `envPrefix` before it (e.g. "env -u DISPLAY"),
    // its output in files. A run that hangs is stopped (timeout's exit code 124, or a kill) instead of
    // hanging the suite. timeout also kills the game a while after passing on a signal the test sends;
    // on a machine loaded by a whole parallel suite a first frame alone can take seconds, so that
    // while is long.
    std::string Command(const std::string& args, const std::string& envPrefix) const {
        return "exec timeout -k 60 " + std::to_string(kRunLimitSeconds) + " " + envPrefix +
               " '" CARDRIVE_BIN "' " + args + " >'" + (dir / "stdout.txt").string() + "' 2>'" +
               (dir / "stderr.txt").string() + "'";
    }

    ProcessRun Finished(int status) const {
        ProcessRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(dir / "stdout.txt");
        r.err = ReadFile(dir / "stderr.txt");
        return r;
    }

    ProcessRun Cardrive(const std::string& args, const std::string& envPrefix = "") {
        return Finished(std::system(Command(args, envPrefix).c_str()));
    }

    // A windowed run on SDL's offscreen driver, with no sound card whatever the machine has: OpenAL
    // Soft is sent to ALSA, and ALSA to a card that does not exist.
    ProcessRun Offscreen(const std::string& args) {
        return Cardrive("--data-dir '" + (dir / "data").string() + "' " + args, kOffscreenNoSound);
    }

    // Lines of `text`.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static constexpr int kRunLimitSeconds = 240;
    static constexpr const char* kOffscreenNoSound =
        "env -u ALSOFT_LOGLEVEL SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSA_CARD=CardriveNoSuchCard";
    fs::path dir;
};

TEST_F(AppTest, HeadlessRunOnAFreshDataDirSavesTheStartingRecords) {
    fs::path data = dir / "data";
    ProcessRun r = Cardrive("--headless --frames 120 --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("scene \"Garage\""), std::string::npos) << r.out;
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

TEST_F(AppTest, AHeadlessRunOpensTheChosenMap) {
    for (int map : {1, 2}) {
        ProcessRun r = Cardrive("--headless --frames 5 --map " + std::to_string(map) + " --data-dir '" +
                                (dir / "data").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("scene \"Play" + std::to_string(map) + "\""), std::string::npos) << r.out;
    }
}

TEST_F(AppTest, WithoutADisplaySaysHowToRunHeadless) {
    ProcessRun r =
        Cardrive("--data-dir '" + (dir / "data").string() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cardrive --headless"), std::string::npos) << r.err;
}

// An X display nobody answers on. :99 unless a server (Xvfb, often on :99) listens there.
std::string DeadDisplay() {
    const std::string sockets = ReadFile("/proc/net/unix");
    for (int n = 99;; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (!fs::exists(socket) && sockets.find(socket + "\n") == std::string::npos)
            return ":" + std::to_string(n);
    }
}

TEST_F(AppTest, ADisplayThatCannotBeOpenedIsOneErrorInsteadOfAnUnseenGame) {
    const std::string display = DeadDisplay();
    ProcessRun r = Cardrive("--data-dir '" + (dir / "data").string() + "'",
                            "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + display);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("cardrive: cannot open the display " + display + " ", 0), 0u) << r.err;
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data")) << "the game got as far as its saved data";
}

TEST_F(AppTest, WithoutASoundCardThePlayerSeesOnlyTheGamesOneLine) {
    ProcessRun r = Offscreen("--screenshot '" + (dir / "shot.png").string() + "' --after 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountLines(r.err, "warning [audio] no sound device"), 1) << r.err;
    // The game's own lines look like "warning [audio] ..." or "cardrive: ..."; anything else is a
    // library talking to the player.
    for (const std::string& line : Lines(r.err)) {
        const bool ours = line.rfind("cardrive: ", 0) == 0 || line.rfind("log [", 0) == 0 ||
                          line.rfind("warning [", 0) == 0 || line.rfind("error [", 0) == 0;
        EXPECT_TRUE(ours) << "not the game's line: " << line;
    }
}

TEST_F(AppTest, TheScreenshotIsWrittenInTheFormatItsNameAsks) {
    struct Case {
        const char* name;
        std::string magic;  // the file's first bytes
    };
    const Case cases[] = {
        {"shot.png", "\x89PNG\r\n\x1a\n"},
        {"shot.jpg", "\xff\xd8\xff"},
        {"SHOT.JPEG", "\xff\xd8\xff"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        ProcessRun r = Offscreen("--screenshot '" + file.string() + "' --after 0");
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find("saved " + file.string() + " (1280x720)"), std::string::npos) << r.out;
        const std::string bytes = ReadFile(file);
        EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.name;
        if (c.magic[0] == '\xff') {
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xff\xd9") << c.name << " is cut short";
        }
    }
}

TEST_F(AppTest, AScreenshotRunStoppedBeforeItsPictureSaysNoPictureWasSaved) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path data = dir / ("data-" + std::to_string(signal)), file = dir / "never.png";
        // An hour of frames: far more than the test waits.
        const std::string cmd =
            Command("--data-dir '" + data.string() + "' --screenshot '" + file.string() + "' --after 3600",
                    kOffscreenNoSound);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, &attr, const_cast<char* const*>(argv), environ), 0);
        posix_spawnattr_destroy(&attr);

        // The saved data opens after the window, so once it exists the game is running its frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds / 2);
        while (!fs::exists(data / engine::KeyValueStore::kFileName) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The shell exec'd timeout, which passes the signal on to the game.
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        ProcessRun r = Finished(status);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(CountLines(r.err, "no picture was saved to " + file.string()), 1) << r.err;
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(AppTest, BadCommandLinesAreRefusedWithUsage) {
    for (const char* args :
         {"--frames", "--headless --frames 0", "--headless --frames 3x", "--bogus", "--data-dir"}) {
        ProcessRun r = Cardrive(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("usage: cardrive"), std::string::npos) << args;
    }
}

// Every option is honoured by the run it selects or refused: none is accepted and then ignored.
TEST(OptionsTest, RefusesWhatTheRunWouldIgnoreOrCannotDo) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // a piece of the error line; null: accepted
    };
    const Case cases[] = {
        {{}, nullptr},
        {{"--headless", "--map", "2", "--mode", "3", "--car", "10"}, nullptr},
        {{"--headless", "--autopilot", "--map", "2", "--seconds", "5", "--seed", "4294967295"}, nullptr},
        {{"--map", "1", "--screenshot", "a.png", "--after", "0"}, nullptr},
        {{"--screenshot", "dir.d/a.JPEG"}, nullptr},
        {{"--fps", "--scene", "Garage"}, nullptr},
        // The highest choice of each, one past it, and below zero.
        {{"--map", "3"}, "--map takes a whole number from 0 to 2"},
        {{"--mode", "4"}, "--mode takes a whole number from 0 to 3"},
        {{"--car", "11"}, "--car takes a whole number from 0 to 10"},
        {{"--car", "-1"}, "--car takes"},
        {{"--map", "1.5"}, "--map takes"},
        // Race length and dice belong to the autopilot; the frame count to the plain headless run.
        {{"--headless", "--seconds", "5"}, "--seconds needs --headless --autopilot"},
        {{"--seed", "3"}, "--seed needs --headless --autopilot"},
        {{"--headless", "--autopilot", "--frames", "10"}, "--frames does not apply to an autopilot race"},
        {{"--frames", "10"}, "--frames needs --headless"},
        {{"--headless", "--autopilot", "--seconds", "0"}, "--seconds takes a positive number"},
        {{"--headless", "--autopilot", "--seconds", "inf"}, "--seconds takes"},
        // The screenshot's time needs a screenshot, and the screenshot a name the window can write.
        {{"--after", "5"}, "--after needs --screenshot"},
        {{"--screenshot", "a.png", "--after", "3601"}, "--after takes a number of seconds from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after takes"},
        {{"--screenshot", "a.bmp"}, "--screenshot writes .png, .jpg or .jpeg files, not \"a.bmp\""},
        {{"--screenshot", "a"}, "--screenshot writes"},
        {{"--screenshot", "png"}, "--screenshot writes"},
        {{"--screenshot", "a.png/b"}, "--screenshot writes"},
        {{"--screenshot", ""}, "--screenshot writes"},
        // Window-only options with --headless.
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
        {{"--headless", "--scene", "Garage"}, "--scene needs the window"},
        {{"--headless", "--fps"}, "--fps needs the window"},
        {{"--autopilot"}, "--autopilot needs --headless"},
        {{"--scene"}, "--scene needs a value"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        // The promotion server: a scheme and a host with an optional port, nothing else.
        {{"--headless", "--promo-server", "http://127.0.0.1:8642"}, nullptr},
        {{"--promo-server", "https://promo.example.org/"}, nullptr},
        {{"--promo-server", "http://[::1]:9000"}, nullptr},
        {{"--headless", "--autopilot", "--promo-server", "http://localhost"}, nullptr},
        {{"--promo-server", "ftp://127.0.0.1"}, "--promo-server takes http://HOST[:PORT]"},
        {{"--promo-server", "http://"}, "--promo-server takes"},
        {{"--promo-server", "http://h:0"}, "--promo-server takes"},
        {{"--promo-server", "http://h:65536"}, "--promo-server takes"},
        {{"--promo-server", "http://h:"}, "--promo-server takes"},
        {{"--promo-server", "http://h/path"}, "--promo-server takes"},
        {{"--promo-server", "http://user@h"}, "--promo-server takes"},
        {{"--promo-server", "http://h?q=1"}, "--promo-server takes"},
        {{"--promo-server", "127.0.0.1:8642"}, "--promo-server takes"},
        {{"--promo-server"}, "--promo-server needs a value"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "] ";
        std::string error;
        auto o = Options::Parse(c.args, error);
        if (!c.error) {
            EXPECT_TRUE(o) << joined << "refused: " << error;
        } else {
            EXPECT_FALSE(o) << joined << "accepted";
            EXPECT_NE(error.find(c.error), std::string::npos) << joined << "said: " << error;
        }
    }
}

TEST(OptionsTest, TheScreenshotIsTakenAfterItsSecondsOfSixtiethSecondFrames) {
    struct Case {
        float afterSeconds;
        long long frame;
    };
    // 0 still draws the one frame a picture needs; a 1/120 s remainder rounds to the nearer frame.
    const Case cases[] = {{0, 1}, {0.01f, 1}, {0.5f, 30}, {1, 60}, {3, 180}, {300, 18000}, {3600, 216000}};
    for (const Case& c : cases) {
        Options o;
        o.afterSeconds = c.afterSeconds;
        EXPECT_EQ(o.screenshotFrame(), c.frame) << c.afterSeconds;
    }
}

TEST(OptionsTest, ParsesTheFlags) {
    std::string error;
    auto o = Options::Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->dataDir, fs::path("/tmp/x"));
    auto race = Options::Parse(
        {"--map", "2", "--mode", "3", "--car", "10", "--screenshot", "x.jpg", "--after", "0.5"}, error);
    ASSERT_TRUE(race) << error;
    EXPECT_EQ(race->map, 2);
    EXPECT_EQ(race->mode, 3);
    EXPECT_EQ(race->car, 10);
    EXPECT_EQ(race->screenshot, fs::path("x.jpg"));
    EXPECT_EQ(race->screenshotFrame(), 30);
    auto defaults = Options::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->frames, 60);
    EXPECT_TRUE(defaults->dataDir.empty());
}

}  // namespace
