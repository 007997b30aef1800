// cardrive-promo and cardrive as the player would run them: the server started as a process on a
// free loopback port, the game pointed at it with --promo-server and a fresh --data-dir. The game
// writes "Qz.wat" and the pictures into its data folder and nowhere else, whatever names the server
// gives its files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/ProcessRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// cardrive-promo running as a child process, ended by its pid when the case ends.
class PromoProcess {
public:
    PromoProcess(const fs::path& config, const fs::path& scratch) {
        out = scratch / "promo-stdout.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (scratch / "promo-stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string configArg = config.string();
        char* argv[] = {const_cast<char*>(CARDRIVE_PROMO_BIN),
                        const_cast<char*>("--port"),
                        const_cast<char*>("0"),
                        const_cast<char*>("--config"),
                        const_cast<char*>(configArg.c_str()),
                        nullptr};
        EXPECT_EQ(posix_spawn(&pid, CARDRIVE_PROMO_BIN, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~PromoProcess() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }

    // The URL from its one line "listening on HOST:PORT", once it has printed it.
    std::string WaitForUrl() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            const std::string text = ReadFile(out);
            const std::size_t at = text.find("listening on ");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return "http://" + text.substr(at + 13, text.find('\n', at) - at - 13);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "cardrive-promo did not say where it listens";
        return {};
    }

    pid_t pid = -1;
    fs::path out;
};

std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
    return files;
}

// Runs the headless game long enough for the request and the downloads (a few milliseconds of a
// loopback server's time), against `url`, with its saved game in `data`.
testsupport::ProcessRun RunGame(const std::string& url, const fs::path& data, const fs::path& scratch) {
    return testsupport::RunShell("exec timeout -k 10 120 '" CARDRIVE_BIN
                                 "' --headless --frames 200000 --data-dir " +
                                     testsupport::Quoted(data) + " --promo-server " + url,
                                 scratch);
}

class PromoServerRun : public ::testing::Test {
protected:
    fs::path parent() const { return scratch.path() / "parent"; }
    engine::storage_test::ScratchDir scratch;
};

TEST_F(PromoServerRun, TheShippedFolderFillsAFreshDataFolder) {
    fs::create_directories(parent());
    PromoProcess server(fs::path(CARDRIVE_SOURCE_DIR) / "content" / "promo", scratch.path());
    const std::string url = server.WaitForUrl();
    ASSERT_FALSE(url.empty());
    const auto r = RunGame(url, parent() / "data", scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const fs::path data = parent() / "data";
    const std::string cache = ReadFile(data / "Qz.wat");
    EXPECT_NE(cache.find("<id>1</id>"), std::string::npos);
    EXPECT_NE(cache.find(url + "/pictures/icon0.png"), std::string::npos) << "the token became the address";
    for (const char* picture : {"icon0.png", "icon1.png", "banner2.jpg"})
        EXPECT_EQ(ReadFile(data / picture),
                  ReadFile(fs::path(CARDRIVE_SOURCE_DIR) / "content" / "promo" / "pictures" / picture))
            << picture;
    EXPECT_EQ(
        testsupport::CountLines(r.err, "warning [promo]") + testsupport::CountLines(r.err, "error [promo]"),
        0)
        << r.err;
}

TEST_F(PromoServerRun, ServerFileNamesWithFoldersStayInTheDataFolder) {
    // The server's folder, with names that try to leave the game's folder.
    const fs::path config = scratch.path() / "server";
    fs::create_directories(config / "pictures");
    fs::copy_file(fs::path(CARDRIVE_SOURCE_DIR) / "content" / "promo" / "pictures" / "icon0.png",
                  config / "pictures" / "p.png");
    fs::create_directories(parent() / "elsewhere");
    const std::string absolute = (parent() / "elsewhere" / "abs.png").string();
    auto ad = [](const std::string& package, const std::string& filename) {
        return "<ad><package>" + package + "</package><img>{{SERVER}}/pictures/p.png</img><filename>" +
               filename + "</filename></ad>";
    };
    std::ofstream(config / "config.xml") << "<game><id>2</id><ads>" + ad("a", "../up.png") +
                                                ad("b", "../../../top.png") + ad("c", absolute) +
                                                ad("d", "plain.png") + "</ads></game>";

    PromoProcess server(config, scratch.path());
    const std::string url = server.WaitForUrl();
    ASSERT_FALSE(url.empty());
    const std::set<std::string> before = FilesUnder(scratch.path());
    const auto r = RunGame(url, parent() / "data", scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::set<std::string> added;
    for (const std::string& f : FilesUnder(scratch.path()))
        if (!before.count(f)) added.insert(f);
    std::set<std::string> outsideData;
    for (const std::string& f : added)
        if (f.rfind("parent/data/", 0) != 0) outsideData.insert(f);
    EXPECT_EQ(outsideData, (std::set<std::string>{"stderr.txt", "stdout.txt"}))
        << "the run's own output only";
    for (const char* f : {"Qz.wat", "up.png", "top.png", "abs.png", "plain.png"})
        EXPECT_TRUE(added.count(std::string("parent/data/") + f)) << f << "\n" << r.err;
    EXPECT_TRUE(fs::is_empty(parent() / "elsewhere"));
}

}  // namespace
