// The host bridge from the game's side, in the real garage: store pages through the platform when no
// store app exists, the share text, and the leaderboard and achievement requests through
// SocialAndroid and the service stand-in (sign-in first, posts, progress, its screens, its file).
// The reward hook's two cases (coins in the garage, a continued race) are in GarageScreenTests and
// ResultsTests.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/SocialService.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiDriver.h"
#include "game/core/GameR.h"
#include "game/services/GameManager.h"
#include "game/services/SocialAndroid.h"
#include "game/services/SocialIds.h"
#include "game/services/U3dCall.h"
#include "game/ui/MessageWindow.h"
#include "platform/host/HostBridge.h"
#include "platform/host/HostNotice.h"
#include "platform/social/GameService.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::UiDriver;
using platform::GameService;
using platform::HostBridge;
using platform::HostNotice;
using platform::SignInAnswer;

// Drives the game's store, share, leaderboard and achievement entry points in a loaded garage
// scene and checks what they leave behind: HostBridge's list of requests, the notice and message
// texts, and the service's scores, reports and open screen. Each test of this fixture starts with
// that list and the message text emptied, so an index or count refers to its own actions. Service
// answers arrive on later frames, so the number of frames run between a request and a check is
// part of what is tested. The fixture further down instead builds whole game processes, one after
// another, on one scratch directory to check what the service keeps on disk.
class HostTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the game starts. Once the service exists, tests change Service().settings
        // instead.
        content::SocialService::options.answer = answer;
        StartGame();
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        Frames(2);
        // The helpers below dereference both instances unchecked, so a missing one must end the
        // test here; a fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(MessageWindow::Instance);
        ASSERT_TRUE(GameService::Instance);
        // Drops whatever start-up and the scene load left, so that requests[0] is the test's own
        // first request.
        HostBridge::requests.clear();
        MessageWindow::Instance->txt->text.clear();
    }

    // From the title menu into the garage, where the rate, share, ranks and goals buttons are.
    void OpenGarage() {
        ASSERT_TRUE(UiDriver::Click("btnPlay"));
        Frames(2);
        // The offer need not be up, so its close button is pressed only when it can be; the share
        // button must be clickable afterwards in either case.
        if (UiDriver::Clickable("btnClose")) {  // the gift offer
            ASSERT_TRUE(UiDriver::Click("btnClose"));
        }
        Frames(2);
        // Filled by Clickable and printed if the assertion fails.
        std::string why;
        ASSERT_TRUE(UiDriver::Clickable("btnShare", &why)) << why;
        HostBridge::requests.clear();
    }

    static std::string Message() { return MessageWindow::Instance->txt->text; }
    // With no notice on screen this gives an empty string, so a comparison fails with readable
    // text and no null is dereferenced.
    static std::string Notice() {
        const platform::HostNotice* notice = platform::HostNotice::Current();
        return notice ? notice->txt->text : std::string();
    }
    static GameService& Service() { return *GameService::Instance; }
    static std::string OpenScreen() { return Service().openScreen(); }

    // Read once in SetUp, before the test body runs, so assigning it inside a test comes too late.
    SignInAnswer answer = SignInAnswer::Accept;
};

// ---- Store pages and sharing --------------------------------------------------------------------

TEST_F(HostTest, RateWithoutAStoreAppOpensTheMarketLinkThroughThePlatform) {
    // The precondition that picks the case: without this package the request is an "open",
    // carrying the market link as target and the web page as detail.
    ASSERT_FALSE(U3dCall::ChecakPacakge("com.android.vending"));
    GameManager::RateGame();
    ASSERT_EQ(HostBridge::requests.size(), 1u);
    EXPECT_EQ(HostBridge::requests[0].kind, "open");
    EXPECT_EQ(HostBridge::requests[0].target, "market://details?id=com.korvane.cardrive");
    EXPECT_EQ(HostBridge::requests[0].detail,
              "https://play.google.com/store/apps/details?id=com.korvane.cardrive");
    EXPECT_EQ(Notice(), "Recorded, not opened: play.google.com/store/apps/details?id=com.korvane.cardrive");
}

TEST_F(HostTest, WithAStoreAppTheStorePageGoesToIt) {
    // Makes the store package count as installed. The request then becomes a "view" whose detail
    // is the package to receive it, where the case above has a web page.
    HostBridge::launchable = {"com.android.vending"};
    GameManager::OpenDownload("com.korvane.siblingtwo");
    ASSERT_EQ(HostBridge::requests.size(), 1u);
    EXPECT_EQ(HostBridge::requests[0].kind, "view");
    EXPECT_EQ(HostBridge::requests[0].target, "market://details?id=com.korvane.siblingtwo");
    EXPECT_EQ(HostBridge::requests[0].detail, "com.android.vending");
    EXPECT_EQ(Notice(), "Opening the store: market://details?id=com.korvane.siblingtwo");
}

TEST_F(HostTest, MoreGamesSearchesTheStoreForTheMaker) {
    U3dCall::ShowMoreGames();
    ASSERT_EQ(HostBridge::requests.size(), 1u);
    EXPECT_EQ(HostBridge::requests[0].target, "market://search?q=pub:Korvane+Games");
    EXPECT_EQ(HostBridge::requests[0].detail, "https://play.google.com/store/search?q=pub:Korvane+Games");
}

TEST_F(HostTest, ALinkThePlatformRefusesIsSaid) {
    U3dCall::OpenURL("file:///etc/passwd");
    // A refused link is still recorded, under its own kind, so the refusal can be checked; at()
    // throws if nothing was recorded.
    EXPECT_EQ(HostBridge::requests.at(0).kind, "refused");
    EXPECT_EQ(Notice(), "This link cannot be opened.");
}

// In a player's run the desktop's opener is started; one that finds no browser is said in the notice.
TEST_F(HostTest, TheNoticeSaysWhenTheDesktopCouldNotOpenTheLink) {
    HostBridge::mode = HostBridge::Mode::Desktop;
    // The programs `true` and `false` do nothing but exit with success and failure, standing in
    // for a desktop opener that worked or did not. `finally` is the notice expected once the
    // program has ended.
    const struct {
        const char* program;
        const char* finally;
    } cases[] = {
        {"true", "Opening in your browser: example.org/"},
        {"false", "No browser could open example.org/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        HostBridge::opener = {c.program};
        // True in both cases, since it only tells that the opener was started; its failure is
        // known later, so the first notice is the same for both.
        ASSERT_TRUE(HostBridge::OpenUrl("https://example.org/"));
        EXPECT_EQ(Notice(), "Opening in your browser: example.org/");
        // The opener exits on its own time (a few milliseconds); the notice hears of it on a later
        // frame. 100 frames are 1.7 s of the notice's 3 s, and 2 s of real time for the opener.
        for (int i = 0; i < 100 && HostBridge::runningOpeners() > 0; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // One more frame after the last opener has ended, so the notice can take up the result
        // before it is read.
        Frames(1);
        EXPECT_EQ(Notice(), c.finally);
        // Closed so that the second case reads its own notice and not the first one's.
        HostNotice::Close();
    }
    // One warning over both cases: the failing opener logs it, the successful one logs nothing.
    EXPECT_EQ(logCapture.Count(engine::LogLevel::Warning, "host"), 1);
}

TEST_F(HostTest, TheGaragesShareButtonSharesTheGamesPage) {
    OpenGarage();
    ASSERT_TRUE(UiDriver::Click("btnShare"));
    ASSERT_EQ(HostBridge::requests.size(), 1u);
    EXPECT_EQ(HostBridge::requests[0].kind, "share");
    EXPECT_EQ(HostBridge::requests[0].target,
              "Car Drive Great Game. Download Url "
              "https://play.google.com/store/apps/details?id=com.korvane.cardrive");
    EXPECT_EQ(HostBridge::requests[0].detail, "Car Drive");  // the subject: the product name
    EXPECT_EQ(Message(), U3dCall::kShared);
    // The chooser's own window shows what is shared, under its title, until it is closed.
    ASSERT_TRUE(HostBridge::shareSheetOpen());
    EXPECT_EQ(UiDriver::TextOf("ShareSheet/ShareSheetPanel/txtTitle"), "Share Games");
    EXPECT_EQ(UiDriver::TextOf("txtShareText"), HostBridge::requests[0].target);
    // While the sheet is open it keeps the garage's own button from being clicked; the last line
    // checks that the button comes back.
    EXPECT_FALSE(UiDriver::Clickable("btnShare"));
    ASSERT_TRUE(UiDriver::Click(HostBridge::kShareClose));
    Frames(1);
    EXPECT_FALSE(HostBridge::shareSheetOpen());
    EXPECT_TRUE(UiDriver::Clickable("btnShare"));
}

// ---- Leaderboard --------------------------------------------------------------------------------

TEST_F(HostTest, ALeaderboardRequestSignedOutSignsInThenPostsThenShows) {
    ASSERT_FALSE(Service().IsAuthenticated());
    // The score is 120 and the kind is 1, the kind that gets posted. Signed out, this takes two
    // frames: the first brings the sign-in and makes the post, the second brings the post's answer
    // and opens the screen.
    GameManager::ShowLeaderboardsRequested(120, 1);
    EXPECT_TRUE(Service().Scores(SocialIds::leaderboard).empty());  // nothing before the sign-in answers
    Frames(1);
    EXPECT_TRUE(Service().IsAuthenticated());
    ASSERT_EQ(Service().Scores(SocialIds::leaderboard).size(), 1u);
    EXPECT_EQ(Service().Scores(SocialIds::leaderboard)[0].value, 120);
    EXPECT_EQ(OpenScreen(), "");  // the post's answer comes on the next frame
    Frames(1);
    EXPECT_EQ(OpenScreen(), GameService::kLeaderboardScreen);
    EXPECT_EQ(UiDriver::TextOf("txtSocialScore1"), "120");
    ASSERT_TRUE(UiDriver::Click(GameService::kCloseButton));
    EXPECT_EQ(OpenScreen(), "");
}

TEST_F(HostTest, TheLeaderboardListsBestFirstAndOnlyTypeOneIsPosted) {
    // Posted out of order, so rows of 300, 75, 40 prove sorting. Two frames cover the slowest
    // pass, the first, which also has to sign in.
    for (int score : {40, 300, 75}) {
        GameManager::ShowLeaderboardsRequested(score, 1);
        Frames(2);
    }
    // 999 would take the first row if it were posted, so the rows below check this as well as the
    // count does.
    GameManager::ShowLeaderboardsRequested(999, 2);  // no leaderboard of that kind: nothing posted
    Frames(2);
    EXPECT_EQ(Service().Scores(SocialIds::leaderboard).size(), 3u);
    EXPECT_EQ(UiDriver::TextOf("txtSocialScore1"), "300");
    EXPECT_EQ(UiDriver::TextOf("txtSocialScore2"), "75");
    EXPECT_EQ(UiDriver::TextOf("txtSocialScore3"), "40");
}

TEST_F(HostTest, AFailedPostStillShowsTheLeaderboard) {
    // Only the post fails here; the sign-in still succeeds. The screen opens on the post's answer,
    // whether good or bad.
    Service().settings.postsFail = true;
    GameManager::ShowLeaderboardsRequested(55, 1);
    Frames(2);
    EXPECT_TRUE(Service().Scores(SocialIds::leaderboard).empty());
    EXPECT_EQ(OpenScreen(), GameService::kLeaderboardScreen);
}

TEST_F(HostTest, ARefusedSignInDropsTheRequest) {
    Service().settings.answer = SignInAnswer::Refuse;
    // Both requests are made before the refusal arrives, so it has to drop two waiting requests.
    // Three frames are one more than an accepted leaderboard request needs.
    GameManager::ShowLeaderboardsRequested(120, 1);
    GameManager::ShowAchievementsRequested(71);
    Frames(3);
    EXPECT_FALSE(Service().IsAuthenticated());
    EXPECT_TRUE(Service().Scores(SocialIds::leaderboard).empty());
    EXPECT_TRUE(Service().reports().empty());
    EXPECT_EQ(OpenScreen(), "");
}

TEST_F(HostTest, TheSignInDialogWaitsForThePlayer) {
    Service().settings.answer = SignInAnswer::Ask;
    OpenGarage();
    ASSERT_TRUE(UiDriver::Click("btnRank"));
    EXPECT_EQ(OpenScreen(), GameService::kSignInDialog);
    // An accepted request would have finished within these frames, so a dialog still open shows
    // that nothing but the player's click answers it.
    Frames(3);
    EXPECT_EQ(OpenScreen(), GameService::kSignInDialog);  // still asking
    EXPECT_FALSE(UiDriver::Clickable("btnShare"));        // the dialog covers the garage
    ASSERT_TRUE(UiDriver::Click(GameService::kSignInButton));
    EXPECT_FALSE(Service().IsAuthenticated());  // the answer comes on a later frame
    Frames(1);
    EXPECT_TRUE(Service().IsAuthenticated());
    EXPECT_EQ(OpenScreen(), "");
    // The frame before brought the sign-in and closed the dialog; this one brings the post's
    // answer, which opens the leaderboard.
    Frames(1);
    EXPECT_EQ(OpenScreen(), GameService::kLeaderboardScreen);
}

TEST_F(HostTest, ASignInDialogGoneWithItsSceneDropsItsRequestAndTheNextOneAsksAgain) {
    Service().settings.answer = SignInAnswer::Ask;
    GameManager::ShowLeaderboardsRequested(120, 1);
    ASSERT_EQ(OpenScreen(), GameService::kSignInDialog);
    // The service outlives the load with its Ask setting, so the second request must open a new
    // dialog. Had the first request been kept, 120 would be posted beside 130 and the count below
    // would be two.
    ASSERT_TRUE(engine->LoadSceneNow("Garage"));  // the dialog goes with the scene
    Frames(2);
    EXPECT_EQ(OpenScreen(), "");
    GameManager::ShowLeaderboardsRequested(130, 1);
    ASSERT_EQ(OpenScreen(), GameService::kSignInDialog);  // asked again, not waiting on the lost one
    ASSERT_TRUE(UiDriver::Click(GameService::kSignInButton));
    Frames(2);
    ASSERT_EQ(Service().Scores(SocialIds::leaderboard).size(), 1u);  // the lost request stays dropped
    EXPECT_EQ(Service().Scores(SocialIds::leaderboard)[0].value, 130);
    EXPECT_EQ(OpenScreen(), GameService::kLeaderboardScreen);
}

TEST_F(HostTest, CancellingTheSignInDialogDropsTheRequest) {
    Service().settings.answer = SignInAnswer::Ask;
    // 71 is above all five thresholds, so an empty report list means the cancel stopped it, not a
    // low value.
    GameManager::ShowAchievementsRequested(71);
    ASSERT_TRUE(UiDriver::Click(GameService::kCancelButton));
    Frames(3);
    EXPECT_FALSE(Service().IsAuthenticated());
    EXPECT_TRUE(Service().reports().empty());
    EXPECT_EQ(OpenScreen(), "");
}

// ---- Achievements -------------------------------------------------------------------------------

TEST_F(HostTest, AchievementsAreReportedAboveEachThresholdAndTheScreenShows) {
    const std::vector<std::string> all = {SocialIds::achievement1, SocialIds::achievement2,
                                          SocialIds::achievement3, SocialIds::achievement4,
                                          SocialIds::achievement5};
    // A value must be strictly above a threshold: 30 reports two and 50 three, while 70 still
    // stops at four and 71 reaches the fifth.
    const struct {
        int value;
        std::size_t reported;  // the first this many achievements
    } cases[] = {
        {10, 0},                             // not above the first threshold: none, the screen still shows
        {11, 1}, {25, 2},                    // nested: first and second only
        {30, 2}, {50, 3}, {70, 4}, {71, 5},  // all five, with progress 71
        {-1, 0},                             // the no-traffic mode's "no record"
    };
    // Signed in beforehand, so the requests in the loop act at once and need no frames.
    Service().Authenticate(nullptr);
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Reports pile up over the cases, so only those past this mark belong to the current one.
        // After 10 and 11 there is one report, so the case of 25 starts at index 1 and takes two.
        const std::size_t before = Service().reports().size();
        GameManager::ShowAchievementsRequested(c.value);
        const std::vector<GameService::Report> reports(
            Service().reports().begin() + static_cast<long>(before), Service().reports().end());
        ASSERT_EQ(reports.size(), c.reported);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].id, all[i]);
            EXPECT_EQ(reports[i].progress, c.value);
        }
        EXPECT_EQ(OpenScreen(), GameService::kAchievementsScreen);  // at once, not waiting for answers
    }
    // The last case, -1, reports nothing, so the 71 from the case before it still stands for all
    // five.
    for (const std::string& id : all) EXPECT_EQ(Service().Progress(id), 71);
    EXPECT_EQ(UiDriver::TextOf("txtSocialState5"), "UNLOCKED");
}

TEST_F(HostTest, TheAchievementsScreenShowsLockedAndUnlocked) {
    Service().Authenticate(nullptr);
    Frames(1);
    // 25 is above the second threshold but not the third, which puts the boundary between unlocked
    // and locked on this screen.
    GameManager::ShowAchievementsRequested(25);
    EXPECT_EQ(UiDriver::TextOf("txtSocialState1"), "UNLOCKED");
    EXPECT_EQ(UiDriver::TextOf("txtSocialState2"), "UNLOCKED");
    EXPECT_EQ(UiDriver::TextOf("txtSocialState3"), "LOCKED");
    EXPECT_EQ(UiDriver::TextOf("txtSocialAchievement1"), "Rookie");
}

TEST_F(HostTest, TheIdentifiersAreTheServicesForm) {
    // Holds pointers so the strings are not copied; a failure prints the identifier that has the
    // wrong length.
    for (const std::string* id :
         {&SocialIds::leaderboard, &SocialIds::achievement1, &SocialIds::achievement2,
          &SocialIds::achievement3, &SocialIds::achievement4, &SocialIds::achievement5})
        EXPECT_EQ(id->size(), 18u) << *id;
}

// ---- The service's file -------------------------------------------------------------------------

class HostFileTest : public ::testing::Test {
protected:
    // One headless game process on `scratch`, with the garage loaded.
    void Run(const std::function<void(engine::Engine&)>& body) {
        content::SocialService::options.answer = SignInAnswer::Accept;
        // A local, so the process ends when Run returns and the next Run has to read its state
        // back from the directory. The engine passed to `body` is valid only during that call.
        GameProcess process(ProcessConfig(ProcessMode::Headless).SavedIn(scratch.path()));
        engine::Engine& engine = process.engine();
        ASSERT_TRUE(engine.LoadSceneNow(0));
        engine.Frame(1.0f / 60);
        body(engine);
    }
    // Takes the engine as an argument because each Run has its own.
    static void Frames(engine::Engine& engine, int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }

    // Shared by all Runs of one test; this is how state passes from one process to the next.
    engine::storage_test::ScratchDir scratch;
    testsupport::LogCapture logs;
};

TEST_F(HostFileTest, SignInScoresAndAchievementsSurviveARestart) {
    Run([](engine::Engine& engine) {
        GameManager::ShowLeaderboardsRequested(321, 1);
        // The first frame signs in and posts, the second brings the post's answer. The
        // achievements request after it then finds the service signed in and reports at once.
        Frames(engine, 2);
        GameManager::ShowAchievementsRequested(35);
    });
    EXPECT_TRUE(fs::exists(scratch.path() / "social" / "service.json"));
    // This body makes no requests, so whatever it finds came from the file. 35 was above the third
    // threshold but not the fourth, hence progress 35 and 0.
    Run([](engine::Engine&) {
        GameService& service = *GameService::Instance;
        EXPECT_TRUE(service.IsAuthenticated());
        ASSERT_EQ(service.Scores(SocialIds::leaderboard).size(), 1u);
        EXPECT_EQ(service.Scores(SocialIds::leaderboard)[0].value, 321);
        EXPECT_EQ(service.Progress(SocialIds::achievement3), 35);
        EXPECT_EQ(service.Progress(SocialIds::achievement4), 0);
    });
}

TEST_F(HostFileTest, ADamagedFileIsKeptAsideAndTheServiceStartsEmpty) {
    // No process has run yet in this test, so the directory has to be made by hand.
    fs::create_directories(scratch.path() / "social");
    // Four kinds of damage: text cut off midway, valid JSON that is not an object, an object with
    // members left out, and a number where signedIn needs a boolean.
    const std::vector<std::string> damaged = {"{\"signedIn\": tru", "[]", "{\"signedIn\":true}",
                                              "{\"signedIn\":1,\"scores\":{},\"achievements\":{}}"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i]);
        // The stream is a temporary, closed at the end of this statement, so the text is fully
        // written before the process starts. Opening it also replaces what the previous pass left.
        std::ofstream(scratch.path() / "social" / "service.json") << damaged[i];
        Run([](engine::Engine&) {
            EXPECT_FALSE(GameService::Instance->IsAuthenticated());
            EXPECT_TRUE(GameService::Instance->Scores(SocialIds::leaderboard).empty());
        });
        // The suffix counts up from 1, so the first damaged file becomes bad-1 and the fourth
        // bad-4, and no kept file is overwritten by a later one.
        const fs::path aside = scratch.path() / "social" / ("service.json.bad-" + std::to_string(i + 1));
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream in(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged[i]);  // kept as it was
    }
    // Two errors for each of the four files; `logs` lives as long as the test and so counts over
    // all the processes.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "social"), 8);  // why, and where it went, each time
}

}  // namespace
