// The promotion service end to end inside one game process: the cache at start, the one request to an
// in-process cardrive-promo on loopback, the cache file and the picture downloads, and every way the
// network can fail without the frame loop noticing.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Window.h"
#include "game/services/AdsQz.h"
#include "game/services/FileManager.h"
#include "game/services/RyxAds.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/services/PromoFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A solid w x h PNG file's bytes.
std::string Png(int w, int h, std::uint8_t red) {
    // The process id keeps test programs running side by side from writing the same file. Within
    // one program the name is used again, which works because each call removes its file before
    // returning.
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("cardrive-promo-png-" + std::to_string(::getpid()) + ".png");
    // Each pixel takes four bytes and all start at 255, so the picture is opaque. Only the first
    // byte of each pixel is then changed: red 10 gives 10, 255, 255, 255. The tests recognise a
    // picture by that byte, rgba[0]. Widening w first keeps the product out of int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
    EXPECT_TRUE(engine::Window::WritePng(tmp.string(), w, h, rgba));
    std::ifstream in(tmp, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(tmp);
    return bytes;
}

// One entry of the configuration. The values are pasted in unescaped, so they must not contain
// markup characters. A {{SERVER}} in the picture address is left for the server to fill in with
// its own address.
std::string AdXml(const std::string& package, const std::string& img, const std::string& filename,
                  int adtype = 0) {
    return "<ad><adtype>" + std::to_string(adtype) + "</adtype><package>" + package + "</package><img>" +
           img + "</img><filename>" + filename + "</filename></ad>";
}

// Every file under `root`, relative to it.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
    // A sorted set makes comparisons independent of the order in which the directory is read.
    // Folders are left out, and the root has to exist, because the iterator throws otherwise.
    std::set<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (!e.is_directory()) files.insert(std::filesystem::relative(e.path(), root).string());
    return files;
}

// Reads the outcome from the service's static state and from the captured log. The transfers
// finish at a time of their own, so the tests wait for one of these to change and then check the
// rest.
class PromoFlow : public PromoFixture {
protected:
    // The game's one request has been answered and applied (or refused).
    bool Answered() const { return AdsQz::rmd.has_value(); }
    // Counts the lines that begin with "download". A failed download writes such a line as well as
    // a good one, so the tests can wait for all transfers to be over whatever their result.
    int DownloadLines() const {
        int n = 0;
        for (const auto& l : logCapture.lines) n += l.tag == "promo" && l.message.rfind("download", 0) == 0;
        return n;
    }
    // Only warnings and errors count. An absent network is reported with a plain line, so it
    // leaves this at 0.
    int PromoProblems() const {
        return logCapture.Count(engine::LogLevel::Warning, "promo") +
               logCapture.Count(engine::LogLevel::Error, "promo");
    }
    // The first entry for the package, or null if there is none. The pointer leads into the live
    // list, so fetch it again after anything that may change the list.
    const GameQz* Entry(const std::string& package) const {
        for (const GameQz& g : AdsQz::gameQzManager.gameQzS)
            if (g.package == package) return &g;
        return nullptr;
    }
};

// ---- The first start ---------------------------------------------------------------------------

TEST_F(PromoFlow, WithoutAServerTheGameGoesOnWithTheBuiltInConfiguration) {
    // A port with no listener makes the connection fail at once. The address is set before the
    // game starts because the request goes out with the start.
    AdsQz::Server = AdsQz::ServerFor("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()));
    Open();
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return logCapture.HasContaining("promo", "no promotion configuration"); }));
    // A few more frames, so that anything applied late would still be caught by the checks below.
    Frames(5);
    EXPECT_EQ(AdsQz::gameQzManager.id, -1);
    EXPECT_TRUE(AdsQz::gameQzManager.gameQzS.empty());
    EXPECT_EQ(AdsQz::gameQzManager.menuShowPos, engine::Vector2(25, 25));
    // No answer ever arrived, which differs from an answer that was refused: a refusal leaves rmd
    // set.
    EXPECT_FALSE(Answered());
    EXPECT_EQ(PromoProblems(), 0) << "no network is nothing alarming";
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Qz.wat"));
}

TEST_F(PromoFlow, AnAnswerIsAppliedCachedAndItsPicturesDownloadedIntoTheFileFolder) {
    const std::string xml = "<game><id>3</id><MenuShowPos>40, 300</MenuShowPos><ads>" +
                            AdXml("com.korvane.siblingone", "{{SERVER}}/pictures/one.png", "one.png") +
                            AdXml("com.korvane.siblingtwo", "{{SERVER}}/pictures/two.png", "two.png", 1) +
                            "</ads></game>";
    Serve(xml);
    // The pictures must be in the server's folder before the game starts, since the downloads
    // follow directly on the answer.
    Write(serverDir() / "pictures" / "one.png", Png(60, 60, 10));
    Write(serverDir() / "pictures" / "two.png", Png(100, 50, 200));
    Open();
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return DownloadLines() == 2; }));

    // The request asked as a first start.
    const nlohmann::json asked = nlohmann::json::parse(server->lastRequest());
    // With no cache the request carries the built-in id, -1, and sends it as text, not as a
    // number.
    EXPECT_EQ(asked["AdsQzVersion"], "-1");
    EXPECT_EQ(asked["PackageName"], "com.korvane.cardrive");
    EXPECT_EQ(server->configRequests(), 1);

    // Applied, and cached exactly as received.
    EXPECT_EQ(AdsQz::rmd->rc, 0);
    EXPECT_EQ(AdsQz::gameQzManager.id, 3);
    EXPECT_EQ(AdsQz::gameQzManager.menuShowPos, engine::Vector2(40, 300));
    std::string sent = xml;
    // The server puts its own address in place of the ten characters of {{SERVER}}. Each call
    // replaces the first one still left, so two calls cover the two pictures, and the result is
    // what the cache file must hold byte for byte.
    sent.replace(sent.find("{{SERVER}}"), 10, server->baseUrl());
    sent.replace(sent.find("{{SERVER}}"), 10, server->baseUrl());
    EXPECT_EQ(Read(dataDir() / "Qz.wat"), sent);

    // The pictures are the server's bytes, in the game's folder, and the display's pass (in the
    // frame of the last download) has taken the news and reloaded them.
    EXPECT_EQ(Read(dataDir() / "one.png"), Read(serverDir() / "pictures" / "one.png"));
    EXPECT_EQ(Read(dataDir() / "two.png"), Read(serverDir() / "pictures" / "two.png"));
    EXPECT_FALSE(AdsQz::bUpdateImageToBtn);
    ASSERT_TRUE(Entry("com.korvane.siblingone") && Entry("com.korvane.siblingone")->texture);
    EXPECT_EQ(PromoProblems(), 0);

    // Reloading scales by the display's scale: 1280 / 800.
    EXPECT_FLOAT_EQ(RyxAds::xScale, 1.6f);
    AdsQz::gameQzManager.loadTextures();
    const GameQz* two = Entry("com.korvane.siblingtwo");
    // The file is 100 by 50, and 1.6 times that is 160 by 80. The first byte is still 200, so the
    // scaling kept the colour and this is the picture meant for this entry.
    ASSERT_TRUE(two && two->texture);
    EXPECT_EQ(two->texture->width, 160);
    EXPECT_EQ(two->texture->height, 80);
    EXPECT_EQ(two->texture->rgba[0], 200);

    // Once per process: no second request, also after the start scene loads again.
    ASSERT_TRUE(engine->LoadSceneNow(0));
    // Half a second of frames after the reload gives a second request time to reach the server's
    // counter.
    Frames(30);
    EXPECT_EQ(server->configRequests(), 1);
}

TEST_F(PromoFlow, TheCacheAndPicturesOnDiskApplyBeforeTheRequestAndTheirEntriesStay) {
    // The cached entry points to a loopback port where no server is expected, so its download
    // fails and the picture already on disk has to serve.
    const std::string cached = "<game><id>5</id><ads>" +
                               AdXml("com.korvane.old", "http://127.0.0.1:1/none.png", "old.png") +
                               "</ads></game>";
    Write(dataDir() / "Qz.wat", cached);
    Write(dataDir() / "old.png", Png(10, 10, 77));
    Serve("<game><id>6</id><ads>" + AdXml("com.korvane.new", "{{SERVER}}/pictures/new.png", "new.png") +
          "</ads></game>");
    Write(serverDir() / "pictures" / "new.png", Png(10, 10, 99));
    Open();
    StartGame();

    // The cache was applied before the request went out: the request names its version, and its
    // entry (with the picture on disk, loaded and scaled) came first. The answer itself may already
    // be in, as the first frame also builds the race.
    ASSERT_TRUE(FramesUntil([&] { return DownloadLines() == 2; }));
    // Version 5 can only have come from the cache file, which proves that it was read before the
    // request was built.
    EXPECT_EQ(nlohmann::json::parse(server->lastRequest())["AdsQzVersion"], "5");
    const GameQz* old = Entry("com.korvane.old");
    ASSERT_TRUE(old && old->texture);
    // The picture on disk is 10 wide, and 10 times 1.6 is 16, so it went through the same scaling
    // as a downloaded one.
    EXPECT_EQ(old->texture->width, 16);
    EXPECT_EQ(old->texture->rgba[0], 77);
    EXPECT_EQ(AdsQz::gameQzManager.id, 6);
    // An answer adds to the list and does not replace it: the cached entry stays in front and the
    // new one follows, while the id changes from 5 to 6.
    ASSERT_EQ(AdsQz::gameQzManager.gameQzS.size(), 2u);
    EXPECT_EQ(AdsQz::gameQzManager.gameQzS[0].package, "com.korvane.old");
    EXPECT_EQ(AdsQz::gameQzManager.gameQzS[1].package, "com.korvane.new");
    // The old entry's picture could not be fetched again: the one on disk stays.
    EXPECT_EQ(Read(dataDir() / "old.png"), Png(10, 10, 77));
    // The expected bytes are encoded afresh here, which relies on the same size and colour always
    // giving the same file.
    EXPECT_EQ(Read(dataDir() / "new.png"), Png(10, 10, 99));
    EXPECT_NE(Read(dataDir() / "Qz.wat").find("<id>6</id>"), std::string::npos);
}

TEST_F(PromoFlow, ABrokenCacheIsLoggedAndTheRequestStillGoesOut) {
    // The root is never closed and the id is not a number, so this cache can't be applied as it
    // stands.
    Write(dataDir() / "Qz.wat", "<game><id>x</id>");
    Serve("<game><id>2</id></game>");
    Open();
    StartGame();
    // Checked straight after the first frame, as the cache is read at the start and waits for no
    // network.
    EXPECT_TRUE(logCapture.HasContaining("promo", "did not apply completely"));
    ASSERT_TRUE(FramesUntil([&] { return Answered(); }));
    EXPECT_EQ(AdsQz::gameQzManager.id, 2);
    // The good answer takes the place of the broken file, so the next start finds a cache it can
    // read.
    EXPECT_EQ(Read(dataDir() / "Qz.wat"), "<game><id>2</id></game>");
}

// ---- Answers that change nothing -----------------------------------------------------------------

TEST_F(PromoFlow, AnswersThatAreRefusedLeaveTheCacheUntouched) {
    // Four ways to be refused: no configuration on the server, the wrong root element, a root left
    // open, and an id that is not a number. In the last three the envelope says rc 0, so the
    // refusal comes from the game's own reading of the XML.
    const struct {
        const char* xml;  // the server's config.xml; empty: none, so it answers rc 1
        int rc;
        int id;
    } rows[] = {
        {"", 1, -1},
        {"<config><id>4</id></config>", 0, -1},
        {"<game><id>4</id>", 0, -1},
        {"<game><MenuShowPos>1,2</MenuShowPos><id>four</id><ads/></game>", 0, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xml);
        // Clears the configuration of the row before. Serve writes no file for an empty text, so
        // an old config.xml would otherwise be served in its place.
        std::filesystem::remove_all(scratch.path() / "server");
        Write(dataDir() / "Qz.wat", "<game><id>1</id></game>");
        Serve(row.xml);
        Open();
        StartGame();
        // Shows that the cache was applied, so the -1 written next really replaces a value and is
        // not just the built-in one.
        ASSERT_EQ(AdsQz::gameQzManager.id, 1);
        AdsQz::gameQzManager.id = -1;  // what the answer would have to set
        ASSERT_TRUE(FramesUntil([&] { return Answered(); }));
        Frames(5);
        EXPECT_EQ(AdsQz::rmd->rc, row.rc);
        // Still -1 means that the answer did not set the id, not even in part.
        EXPECT_EQ(AdsQz::gameQzManager.id, row.id);
        EXPECT_EQ(Read(dataDir() / "Qz.wat"), "<game><id>1</id></game>");
        // The captured log runs on through the rows, so this also covers the downloads of the rows
        // before.
        EXPECT_EQ(DownloadLines(), 0);
        // The game goes before the server it talks to, in the same order as the fixture's
        // teardown, and both are gone before the next row starts a new pair.
        process.reset();
        server.reset();
    }
}

// ---- File names from the server ------------------------------------------------------------------

TEST_F(PromoFlow, FileNamesFromTheServerAreReducedToTheirLastComponent) {
    // An absolute name in one of the entries points into this folder. It exists, so a file could
    // be written there and would be seen.
    const std::filesystem::path outside = scratch.path() / "outside";
    std::filesystem::create_directories(outside);
    // Five entries: one climbs out with "..", one is absolute, one uses backslashes, one ends in
    // ".." and one is empty. The first three keep a usable last component; the other two are
    // refused before any transfer, which is why three download lines are awaited.
    Serve("<game><id>1</id><ads>" + AdXml("a", "{{SERVER}}/pictures/p.png", "../../up.png") +
          AdXml("b", "{{SERVER}}/pictures/p.png", (outside / "abs.png").string()) +
          AdXml("c", "{{SERVER}}/pictures/p.png", "sub\\dir\\win.png") +
          AdXml("d", "{{SERVER}}/pictures/p.png", "pictures/..") +
          AdXml("e", "{{SERVER}}/pictures/p.png", "") + "</ads></game>");
    Write(serverDir() / "pictures" / "p.png", Png(4, 4, 1));
    // Taken after the server's picture is written, so that p.png does not count as something the
    // game added.
    const std::set<std::string> before = FilesUnder(scratch.path());
    Open();
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return DownloadLines() == 3; }));
    // A download wrongly started for one of the refused names would have time to leave its file
    // here.
    Frames(10);

    // The pictures the game wrote (the saved game's own files aside).
    std::set<std::string> added;
    // The saved game writes files of its own into the same folder, so only new .png files are
    // compared. They are relative to the scratch folder, hence the data/ in front.
    for (const std::string& f : FilesUnder(scratch.path()))
        if (!before.count(f) && std::filesystem::path(f).extension() == ".png") added.insert(f);
    EXPECT_EQ(added, (std::set<std::string>{"data/up.png", "data/abs.png", "data/win.png"}));
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_TRUE(logCapture.HasContaining("promo", "refused the file name \"pictures/..\""));
    EXPECT_TRUE(logCapture.HasContaining("promo", "refused the file name \"\""));
}

TEST_F(PromoFlow, PathForFileKeepsOnlyTheLastComponent) {
    // Opening the process is enough to give the file manager its folder; no scene is loaded and
    // nothing is sent.
    Open();
    const std::string folder = dataDir().string();
    const struct {
        const char* name;
        std::string path;
    } rows[] = {
        {"Qz.wat", folder + "/Qz.wat"},
        {"a/b/c.png", folder + "/c.png"},
        {"../x.png", folder + "/x.png"},
        {"/etc/passwd", folder + "/passwd"},
        {"C:\\t\\y.jpg", folder + "/y.jpg"},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"", ""},
    };
    // Both kinds of slash separate components, so "C:\t\y.jpg" becomes y.jpg in the folder. Where
    // no usable last part remains, as with "dir/" or "..", the result is an empty path, which a
    // caller has to take as a refusal.
    for (const auto& row : rows) EXPECT_EQ(FileManager::PathForFile(row.name), row.path) << row.name;
}

// ---- Downloads that must not replace a good picture ----------------------------------------------

TEST_F(PromoFlow, AFailedCutOrBrokenDownloadKeepsThePictureOnDisk) {
    const std::string good = Png(8, 8, 50);
    std::string cut = Png(64, 64, 9);
    // Half of a valid file: the beginning is still that of a real PNG, so the damage shows only
    // when the picture is read through.
    cut.resize(cut.size() / 2);
    // Each entry fails in its own way: a missing file, a body that is no picture, a picture cut
    // short, an empty body and a refused connection. The first four get an answer from the server,
    // the last does not.
    Serve("<game><id>1</id><ads>" + AdXml("a", "{{SERVER}}/pictures/absent.png", "a.png") +
          AdXml("b", "{{SERVER}}/pictures/garbage.png", "b.png") +
          AdXml("c", "{{SERVER}}/pictures/cut.png", "c.png") +
          AdXml("d", "{{SERVER}}/pictures/empty.png", "d.png") +
          AdXml("e", "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x.png", "e.png") +
          "</ads></game>");
    // Begins with the real PNG signature, so a test of the first bytes alone would let it pass.
    Write(serverDir() / "pictures" / "garbage.png", "\x89PNG\r\n\x1a\nnot really");
    Write(serverDir() / "pictures" / "cut.png", cut);
    Write(serverDir() / "pictures" / "empty.png", "");
    // Each target already holds a good picture before the start. The downloads must leave these
    // exact bytes, so a file is to be replaced only once the new one has proved good.
    for (const char* f : {"a.png", "b.png", "c.png", "d.png", "e.png"}) Write(dataDir() / f, good);
    Open();
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return DownloadLines() == 5; }));
    for (const char* f : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        EXPECT_EQ(Read(dataDir() / f), good) << f;
    // No picture changed, so the display has no news to take and nothing to reload.
    EXPECT_FALSE(AdsQz::bUpdateImageToBtn);
    // No temporary left beside them.
    for (const std::string& f : FilesUnder(dataDir())) {
        // A download that fails must also clear away what it had written, or such leftovers would
        // pile up in the player's folder with each start.
        EXPECT_EQ(f.find(".download-"), std::string::npos) << f;
        EXPECT_EQ(f.find(".tmp-"), std::string::npos) << f;
    }
}

// ---- A hostile or absent network never holds up a frame ------------------------------------------

TEST_F(PromoFlow, AHangingServerEndsAtTheTimeOutWhileFramesGoOn) {
    // Takes the place of a server that never answers, so only the time limit can end the request.
    nettest::BlackHole hole;
    AdsQz::Server = AdsQz::ServerFor("http://127.0.0.1:" + std::to_string(hole.port));
    // Long enough that the first frame (which also builds the race) cannot use it all up on a busy
    // machine, so frames are left to run while the request waits.
    AdsQz::totalTimeoutMs = 3000;
    Open();
    StartGame();
    double slowest = 0;
    int frames = 0;
    const bool ended = FramesUntil(
        [&] {
            static auto last = Clock::now();
            const auto now = Clock::now();
            slowest = std::max(slowest, std::chrono::duration<double>(now - last).count());
            last = now;
            return logCapture.HasContaining("promo", "no promotion configuration");
        },
        10, &frames);
    // The wait allows 10 s against a limit of 3 s, so reaching this point by the log line means
    // the request ended by itself.
    ASSERT_TRUE(ended);
    // Tells the time limit from a refused connection, which ends with the same general message.
    EXPECT_TRUE(logCapture.HasContaining("promo", "Timeout"));
    EXPECT_GT(frames, 10) << "the frames went on while the request waited";
    EXPECT_EQ(PromoProblems(), 0);
}

TEST_F(PromoFlow, AHugeAnswerIsCutAtTheCapAndNothingApplied) {
    nettest::HttpServer huge;
    // The handler is registered before the server starts. It sends a well-formed answer with rc 0
    // and a proper id, so the size is the one reason left for it to fail.
    huge.server.Post(AdsQz::kServerPath, [](const httplib::Request&, httplib::Response& res) {
        const std::string xml = "<game><id>9</id><x>" + std::string(3u << 20, 'z') + "</x></game>";
        res.set_content(nlohmann::json({{"rc", 0}, {"msg", "ok"}, {"data", xml}}).dump(), "application/json");
    });
    huge.Start();
    AdsQz::Server = AdsQz::ServerFor("http://127.0.0.1:" + std::to_string(huge.port));
    Open();
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return logCapture.HasContaining("promo", "no promotion configuration"); }));
    // The body is more than 3145728 bytes, three times the cap of 1048576. The transfer must stop
    // at the cap and drop what it has, since part of an answer can't be applied.
    EXPECT_TRUE(logCapture.HasContaining("promo", "larger than 1048576 bytes"));
    EXPECT_EQ(AdsQz::gameQzManager.id, -1);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Qz.wat"));
    // The server here is local to the test and would be gone before the fixture's teardown, so the
    // game is ended first, while the server is still up.
    process.reset();
    huge.Stop();
}

TEST_F(PromoFlow, EndingTheProcessWithTheRequestInFlightIsQuickAndClean) {
    nettest::BlackHole hole;
    AdsQz::Server = AdsQz::ServerFor("http://127.0.0.1:" + std::to_string(hole.port));
    // A limit of one minute, so an ending that waited for the request would go far past the one
    // second allowed below.
    AdsQz::totalTimeoutMs = 60000;
    Open();
    StartGame();
    // Lets the game run on with the request waiting, so the process is ended in the middle of a
    // transfer and not before it.
    Frames(10);
    const auto start = Clock::now();
    process.reset();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
}

// ---- A session without a file folder -------------------------------------------------------------

TEST_F(PromoFlow, InMemoryTheAnswerAppliesButNothingIsWritten) {
    Serve("<game><id>8</id><ads>" + AdXml("a", "{{SERVER}}/pictures/p.png", "p.png") + "</ads></game>");
    Write(serverDir() / "pictures" / "p.png", Png(4, 4, 1));
    Open(/*inMemory=*/true);
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return Answered(); }));
    // The answer names a picture, so these frames would give a download time to start and write
    // something.
    Frames(20);
    EXPECT_EQ(AdsQz::gameQzManager.id, 8);
    EXPECT_EQ(FilesUnder(scratch.path()).count("data/Qz.wat"), 0u);
    // The data folder itself must not appear: a session in memory creates no place for files, so
    // neither the cache nor a picture can land on disk.
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
    EXPECT_EQ(logCapture.Count("promo") > 0, true);
    // The session says in a plain line why nothing was saved, and as this is expected, it brings
    // no warning.
    EXPECT_TRUE(logCapture.HasContaining("promo", "kept in memory"));
    EXPECT_EQ(PromoProblems(), 0);
}

// ---- The server's own answers --------------------------------------------------------------------

TEST_F(PromoFlow, TheServerRefusesBadRequestsAndServesOnlyItsPictures) {
    Serve("<game><id>1</id></game>");
    Write(serverDir() / "pictures" / "p.png", Png(2, 2, 3));
    // The file really exists next to the pictures folder, so a 404 for it comes from the server's
    // rule and not from a missing file.
    Write(serverDir() / "secret.txt", "not served");
    // One blocking exchange with the server; no game process is open in this test. Join waits for
    // the end of the transfer, after which the result can be read.
    auto call = [&](const std::string& path, bool post, const std::string& body) {
        engine::net::HttpRequest r;
        r.url = server->baseUrl() + path;
        if (post) r.method = engine::net::HttpRequest::Method::Post;
        r.body = body;
        auto t = engine::net::HttpTransfer::Start(r);
        t->Join();
        return t->result();
    };
    // The second to fourth rows are bad in different ways: no JSON, JSON that is not an object,
    // and a proper object made too long by 20000 characters of padding. The picture rows try the
    // parent folder written plainly and with percent codes, and a name that starts with a dot.
    const struct {
        std::string path;
        bool post;
        std::string body;
        long status;
    } rows[] = {
        {AdsQz::kServerPath, true, R"({"AdsQzVersion":"-1"})", 200},
        {AdsQz::kServerPath, true, "not json", 400},
        {AdsQz::kServerPath, true, "[1,2]", 400},
        {AdsQz::kServerPath, true, "{\"pad\":\"" + std::string(20000, 'p') + "\"}", 400},
        {"/pictures/p.png", false, "", 200},
        {"/pictures/missing.png", false, "", 404},
        {"/pictures/../secret.txt", false, "", 404},
        {"/pictures/%2e%2e%2fsecret.txt", false, "", 404},
        {"/pictures/.hidden", false, "", 404},
        {"/secret.txt", false, "", 404},
    };
    for (const auto& row : rows) EXPECT_EQ(call(row.path, row.post, row.body).status, row.status) << row.path;
    // An empty object is accepted, so the version is not required. The configuration comes back
    // unchanged as a string inside the envelope.
    const nlohmann::json envelope = nlohmann::json::parse(call(AdsQz::kServerPath, true, "{}").body);
    EXPECT_EQ(envelope["rc"], 0);
    EXPECT_EQ(envelope["data"], "<game><id>1</id></game>");
}

}  // namespace
