// The cross-promotion display: its scale, the row of buttons per state group, the full-screen cycle
// with its interval and count, presses that reach the host bridge, the placeholder for a missing
// picture, the picture reload after a download, and the one kept display of the process. Each case
// runs a fresh headless game process with an in-process cardrive-promo on loopback; time is the
// engine's, advanced frame by frame, and every pass is the engine's own immediate pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ui/PromoPictures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ImmediateGui.h"
#include "game/core/GameR.h"
#include "game/services/AdsQz.h"
#include "game/services/GameInterface.h"
#include "game/services/LoadLevelUnDestroyRyx.h"
#include "game/services/RyxAds.h"
#include "game/services/RyxCheck.h"
#include "platform/host/HostBridge.h"
#include "tests/engine/image/PictureFiles.h"
#include "tests/game/services/PromoFixture.h"

namespace {

class RyxAdsTest : public PromoFixture {
protected:
    void SetUp() override {
        Open();
        Serve("");  // no configuration: the display's request changes nothing the case sets up
    }

    // A display on its own object, started (at the process's default 1280 x 720 screen).
    RyxAds& Display() {
        auto* display = engine::GameObject::Create("RyxAds")->AddComponent<RyxAds>();
        display->gameImg = content::pictures::PromoGameImg();
        display->gameClose = content::pictures::PromoGameClose();
        Frames(1);
        return *display;
    }

    // One frame, and with it one immediate pass.
    void Pass(float dt = 1.0f / 60.0f) { engine->Frame(dt); }
    // A finger press and release at a window pixel, taken by the next frame's pass.
    void Tap(engine::Vector2 pixels) {
        engine->input.PushPointer(engine::PointerInput::Kind::Down, 0, pixels.x, pixels.y);
        engine->input.PushPointer(engine::PointerInput::Kind::Up, 0, pixels.x, pixels.y);
        Pass();
    }
    // The centre of the close button of a full-screen picture of w x h on the 1280 x 720 screen.
    static engine::Vector2 CloseOf(float w, float h) {
        const float x = (1280 - w) * 0.5f + w - 72, y = (720 - h) * 0.5f;
        return {x + 36, y + 36};
    }

    // What the last pass drew: each picture's window rectangle and the image it was drawn with.
    struct Drawn {
        engine::Rect rect;
        const engine::UiImage* image = nullptr;
    };
    static std::vector<Drawn> DrawnPictures() {
        engine::ImmediateGui& gui = *engine::ImmediateGui::Instance;
        const engine::UiDrawList& list = gui.drawList();
        std::vector<Drawn> out;
        for (const engine::UiDrawCommand& c : list.commands)
            for (std::uint32_t q = 0; q < c.indexCount; q += 6) {
                const engine::UiVertex& tl = list.vertices[list.indices[c.firstIndex + q]];
                const engine::UiVertex& br = list.vertices[list.indices[c.firstIndex + q + 2]];
                out.push_back({{tl.x, tl.y, br.x - tl.x, br.y - tl.y}, gui.Find(c.texture)});
            }
        return out;
    }
    // Frames of the largest step the engine takes (0.16 s of game time) until `seconds` have passed.
    void Wait(float seconds) {
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) engine->Frame(0.16f);
    }

    static GameQz& Add(GameQz entry) {
        AdsQz::gameQzManager.addGameQz(std::move(entry));
        return AdsQz::gameQzManager.gameQzS.back();
    }
    static GameQz Button(const std::string& package) {
        GameQz e;
        e.package = package;
        return e;
    }
    static GameQz FullScreen(const std::string& package, int w = 400, int h = 240) {
        GameQz e;
        e.adtype = 1;
        e.package = package;
        e.texture = std::make_shared<engine::Picture>("test:" + package, w, h);
        return e;
    }
};

// ---- Scale and the row ---------------------------------------------------------------------------

TEST_F(RyxAdsTest, At1280x720EverythingScalesByTheWidthOfTheReferenceScreen) {
    RyxAds& d = Display();
    EXPECT_EQ(RyxAds::ryxAds, &d);
    EXPECT_FLOAT_EQ(RyxAds::xScale, 1.6f);
    EXPECT_FLOAT_EQ(RyxAds::yScale, 1.6f);
    ASSERT_TRUE(d.gameImgTmp && d.gameCloseTmp);
    EXPECT_EQ(d.gameImgTmp->width, 96);
    EXPECT_EQ(d.gameImgTmp->height, 96);
    EXPECT_EQ(d.gameCloseTmp->width, 72);
    EXPECT_EQ(d.gameCloseTmp->height, 73);
    // The scene's own pictures stay as drawn: the display works on copies.
    EXPECT_EQ(d.gameImg->width, 120);
    EXPECT_EQ(d.gameClose->width, 90);
}

TEST_F(RyxAdsTest, TheMenuRowStartsAtItsScaledPositionWithButtonsEightPixelsApart) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    Add(Button("com.example.one"));
    Add(Button("com.example.two"));
    Pass();
    EXPECT_FLOAT_EQ(d.starty, 40);
    EXPECT_FLOAT_EQ(d.space, 8);
    // Two placeholders of 96 pixels from x 40, each followed by the gap.
    EXPECT_FLOAT_EQ(d.startx, 40 + 2 * (96 + 8));
}

TEST_F(RyxAdsTest, EachStateGroupHasItsRowPositionAndItsFlag) {
    RyxAds& d = Display();
    GameQzManager& m = AdsQz::gameQzManager;
    m.menuShowPos = {10, 20};
    m.storeShowPos = {30, 40};
    m.playShowPos = {50, 60};
    m.exitShowPos = {70, 80};
    // One button per group flag, so the buttons a state draws tell which flag it reads.
    GameQz menu = Button("menu"), store = Button("store"), play = Button("play"), exit = Button("exit");
    for (GameQz* e : {&menu, &store, &play, &exit})
        e->bMenuShow = e->bStoreShow = e->bPlayShow = e->bExitShow = false;
    menu.bMenuShow = store.bStoreShow = play.bPlayShow = exit.bExitShow = true;
    exit.bMenuShow = true;  // a second button in the menu state
    for (GameQz* e : {&menu, &store, &play, &exit}) Add(*e);

    struct Case {
        GameStateRyx state;
        engine::Vector2 position;
        int buttons;
    };
    const std::vector<Case> cases = {
        {GameStateRyx::MENU, {10, 20}, 2},           {GameStateRyx::NONE, {30, 40}, 1},
        {GameStateRyx::PAUSE, {50, 60}, 1},          {GameStateRyx::GAMEPLAY, {50, 60}, 1},
        {GameStateRyx::GAMEOVER, {50, 60}, 1},       {GameStateRyx::EXIT, {70, 80}, 1},
        {static_cast<GameStateRyx>(9), {30, 40}, 1},  // any other value reads as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        GameR::gameState = c.state;
        Pass();
        EXPECT_FLOAT_EQ(d.starty, c.position.y * 1.6f);
        EXPECT_FLOAT_EQ(d.startx, c.position.x * 1.6f + static_cast<float>(c.buttons) * (96 + 8));
    }
}

TEST_F(RyxAdsTest, AButtonWithItsOwnPictureTakesThatPicturesWidth) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    GameQz e = Button("com.example.pictured");
    e.texture = std::make_shared<engine::Picture>("test", 150, 80);
    Add(std::move(e));
    GameQz full = FullScreen("com.example.full");
    full.adtype = 2;  // neither kind: drawn as nothing
    Add(std::move(full));
    Pass();
    EXPECT_FLOAT_EQ(d.startx, 40 + 150 + 8);
    EXPECT_FALSE(d.bShowFullAds);
}

// ---- The full-screen cycle -----------------------------------------------------------------------

TEST_F(RyxAdsTest, TheFirstMenuPassWithALoadedFullScreenEntryShowsItAtOnce) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    GameQz& e = Add(FullScreen("com.example.full"));
    Pass();
    EXPECT_TRUE(d.bShowFullAds);
    EXPECT_FALSE(d.bSwitchPage);
    EXPECT_EQ(e.hasShowCount, 1);
    EXPECT_FLOAT_EQ(d.preShowTime, engine::Time::time());
    // Still the same showing on the next passes: nothing more is counted.
    Pass();
    Pass();
    EXPECT_EQ(e.hasShowCount, 1);
}

TEST_F(RyxAdsTest, AFullScreenEntryWithoutAPictureIsNeverShown) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    GameQz e = FullScreen("com.example.nopicture");
    e.texture.reset();
    GameQz& added = Add(std::move(e));
    Pass();
    EXPECT_FALSE(d.bShowFullAds);
    EXPECT_EQ(added.hasShowCount, 0);
}

TEST_F(RyxAdsTest, DuringGameplayNoFullScreenStartsWhileThePlayButtonsDraw) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::GAMEPLAY;
    Add(FullScreen("com.example.full"));
    Add(Button("com.example.play"));  // bPlayShow by default
    GameQz hidden = Button("com.example.menuonly");
    hidden.bPlayShow = false;
    Add(std::move(hidden));
    const GameQz& full = AdsQz::gameQzManager.gameQzS[0];
    Pass();
    EXPECT_FALSE(d.bShowFullAds);
    EXPECT_EQ(full.hasShowCount, 0);
    EXPECT_FLOAT_EQ(d.startx, 0 + 96 + 8);  // one placeholder from the play row's x of 0
    EXPECT_FLOAT_EQ(d.starty, 410 * 1.6f);
    // Out of play (the game over screen), it starts.
    GameR::gameState = GameStateRyx::GAMEOVER;
    Pass();
    EXPECT_TRUE(d.bShowFullAds);
    EXPECT_EQ(full.hasShowCount, 1);
}

TEST_F(RyxAdsTest, AShowingInterruptedByPlayComesBackWhenPlayEndsWithoutCountingAgain) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::PAUSE;
    GameQz& e = Add(FullScreen("com.example.full"));
    Pass();
    ASSERT_TRUE(d.bShowFullAds);
    EXPECT_EQ(DrawnPictures().size(), 2u);  // the picture and its close button
    GameR::gameState = GameStateRyx::GAMEPLAY;
    Pass();
    EXPECT_TRUE(DrawnPictures().empty());
    EXPECT_TRUE(d.bShowFullAds);  // still open, only not drawn
    GameR::gameState = GameStateRyx::GAMEOVER;
    Pass();
    EXPECT_EQ(DrawnPictures().size(), 2u);
    EXPECT_EQ(e.hasShowCount, 1);
}

TEST_F(RyxAdsTest, AClosedFullScreenComesBackAfterItsIntervalUntilItsCountIsSpent) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    struct Case {
        const char* name;
        int interval, count;
        int showings;  // in ten minutes of menu, each showing closed at once
    };
    const Case cases[] = {
        {"TheDefaults", 180, 2, 2},
        {"ShortIntervalManyShowings", 30, 4, 4},
        {"IntervalLongerThanTheVisit", 700, 5, 1},  // only the first, which needs no wait
        {"CountOne", 10, 1, 1},
        {"CountZero", 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsQz::gameQzManager.gameQzS.clear();
        d.bSwitchPage = true;
        d.bShowFullAds = false;
        d.preShowTime = 0;
        GameQz entry = FullScreen("com.example.full");
        entry.showinterval = c.interval;
        entry.showcount = c.count;
        const GameQz& e = Add(std::move(entry));

        std::vector<float> starts, closes;
        const float end = engine::Time::time() + 600;
        while (engine::Time::time() < end) {
            Pass(0.16f);
            if (!d.bShowFullAds) continue;
            starts.push_back(d.preShowTime);
            Tap(CloseOf(400, 240));
            ASSERT_FALSE(d.bShowFullAds);
            closes.push_back(d.preShowTime);
        }
        EXPECT_EQ(static_cast<int>(starts.size()), c.showings);
        EXPECT_EQ(e.hasShowCount, c.showings);
        // Each showing after the first starts on the first pass more than the interval after the
        // last close: later than the interval, and by less than one frame of 0.16 s.
        for (std::size_t i = 1; i < starts.size(); ++i) {
            const float gap = starts[i] - closes[i - 1];
            EXPECT_GT(gap, static_cast<float>(c.interval)) << "showing " << i;
            EXPECT_LE(gap, static_cast<float>(c.interval) + 0.17f) << "showing " << i;
        }
    }
}

TEST_F(RyxAdsTest, OneStartShowsEveryFullScreenEntryAndOnlyTheStarterCountsIt) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    Add(FullScreen("com.example.first", 400, 240));
    Add(FullScreen("com.example.second", 300, 200));
    const GameQz& first = AdsQz::gameQzManager.gameQzS[0];
    const GameQz& second = AdsQz::gameQzManager.gameQzS[1];
    Pass();
    ASSERT_TRUE(d.bShowFullAds);
    // Both centred, each with its close button at its top-right corner, the later one on top.
    const std::vector<Drawn> drawn = DrawnPictures();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].rect, engine::Rect(440, 240, 400, 240));
    EXPECT_EQ(drawn[1].rect, engine::Rect(768, 240, 72, 73));
    EXPECT_EQ(drawn[2].rect, engine::Rect(490, 260, 300, 200));
    EXPECT_EQ(drawn[3].rect, engine::Rect(718, 260, 72, 73));
    EXPECT_EQ(first.hasShowCount, 1);
    EXPECT_EQ(second.hasShowCount, 0);

    // The first entry takes the next start too; once it is spent, the second one starts.
    const std::vector<std::pair<int, int>> counts = {{2, 0}, {2, 1}, {2, 2}};
    for (const auto& [firstCount, secondCount] : counts) {
        // The topmost close button closes them all, though it lies over the first one's picture.
        platform::HostBridge::requests.clear();
        Tap(CloseOf(300, 200));
        ASSERT_FALSE(d.bShowFullAds);
        EXPECT_TRUE(platform::HostBridge::requests.empty()) << "a close opened a page";
        Wait(180.2f);
        Pass();
        ASSERT_TRUE(d.bShowFullAds);
        EXPECT_EQ(first.hasShowCount, firstCount);
        EXPECT_EQ(second.hasShowCount, secondCount);
    }
    Tap(CloseOf(300, 200));
    Wait(400);
    EXPECT_FALSE(d.bShowFullAds);
}

// ---- Presses -------------------------------------------------------------------------------------

TEST_F(RyxAdsTest, APressedButtonOpensItsStorePageOrItsWebLinkThroughTheHostBridge) {
    Display();
    GameR::gameState = GameStateRyx::MENU;
    Add(Button("com.example.one"));           // x 40..136
    Add(Button("https://example.org/game"));  // x 144..240
    Pass();                                   // the press areas exist from the first pass on

    struct Case {
        const char* name;
        engine::Vector2 at;
        std::string kind, target;  // the one request the bridge gets; none when kind is empty
    };
    const Case cases[] = {
        {"StorePage", {88, 88}, "open", "market://details?id=com.example.one"},
        {"WebLink", {192, 88}, "open", "https://example.org/game"},
        {"TheGapBetween", {140, 88}, "", ""},
        {"BelowTheRow", {88, 140}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HostBridge::requests.clear();
        Tap(c.at);
        if (c.kind.empty()) {
            EXPECT_TRUE(platform::HostBridge::requests.empty());
            continue;
        }
        ASSERT_EQ(platform::HostBridge::requests.size(), 1u);
        EXPECT_EQ(platform::HostBridge::requests[0].kind, c.kind);
        EXPECT_EQ(platform::HostBridge::requests[0].target, c.target);
    }
}

TEST_F(RyxAdsTest, APressedFullScreenPictureOpensItsPageAndStaysWhileItsCloseButtonOpensNothing) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    Add(FullScreen("com.example.full"));
    Pass();
    ASSERT_TRUE(d.bShowFullAds);
    platform::HostBridge::requests.clear();

    Tap({640, 360});
    ASSERT_EQ(platform::HostBridge::requests.size(), 1u);
    EXPECT_EQ(platform::HostBridge::requests[0].target, "market://details?id=com.example.full");
    EXPECT_TRUE(d.bShowFullAds);

    platform::HostBridge::requests.clear();
    Tap(CloseOf(400, 240));  // the close button lies over the picture's corner
    EXPECT_TRUE(platform::HostBridge::requests.empty());
    EXPECT_FALSE(d.bShowFullAds);
    EXPECT_TRUE(d.bSwitchPage);
    EXPECT_FLOAT_EQ(d.preShowTime, engine::Time::time());
}

// ---- Missing pictures ----------------------------------------------------------------------------

TEST_F(RyxAdsTest, AnEntryWhosePictureIsMissingOrBrokenDrawsThePlaceholderOrNothingFullScreen) {
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    const imagetest::Bytes png =
        imagetest::WritePng(60, 40, PNG_COLOR_TYPE_RGBA, 8, imagetest::Bytes(60 * 40 * 4, 200));
    const std::string whole(png.begin(), png.end());
    struct Case {
        const char* name;
        bool onDisk;
        std::string bytes;
        bool pictured;  // the file decodes: drawn as itself (60 x 40 scaled to 96 x 64)
    };
    const Case cases[] = {
        {"NoFile", false, "", false},
        {"EmptyFile", true, "", false},
        {"NotAPicture", true, "<html>not found</html>", false},
        {"CutPicture", true, whole.substr(0, whole.size() / 2), false},
        {"AWholePicture", true, whole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsQz::gameQzManager.gameQzS.clear();
        std::filesystem::remove(dataDir() / "button.png");
        std::filesystem::remove(dataDir() / "full.png");
        if (c.onDisk) {
            Write(dataDir() / "button.png", c.bytes);
            Write(dataDir() / "full.png", c.bytes);
        }
        GameQz button = Button("com.example.button");
        button.filename = "button.png";
        Add(std::move(button));
        GameQz full = FullScreen("com.example.full");
        full.filename = "full.png";
        full.texture.reset();
        Add(std::move(full));
        d.bSwitchPage = true;
        d.bShowFullAds = false;
        d.preShowTime = 0;
        AdsQz::bUpdateImageToBtn = true;  // as after a download: the pass reloads every picture
        Pass();

        const std::vector<Drawn> drawn = DrawnPictures();
        ASSERT_FALSE(drawn.empty());
        ASSERT_TRUE(drawn[0].image);
        if (c.pictured) {
            EXPECT_EQ(drawn[0].rect, engine::Rect(40, 40, 96, 64));
            EXPECT_TRUE(d.bShowFullAds);
            EXPECT_EQ(drawn.size(), 3u);  // the button, the full-screen picture and its close button
        } else {
            EXPECT_EQ(drawn[0].rect, engine::Rect(40, 40, 96, 96));
            EXPECT_EQ(drawn[0].image->rgba, d.gameImgTmp->rgba);
            EXPECT_FALSE(d.bShowFullAds);
            EXPECT_EQ(drawn.size(), 1u);
        }
    }
}

// ---- Start-up and the kept object -----------------------------------------------------------------

TEST_F(RyxAdsTest, TheStartSceneKeepsOneDisplayAndSendsOneRequestAcrossSceneLoads) {
    StartGame();
    Frames(3);
    engine::GameObject* kept = LoadLevelUnDestroyRyx::Instance;
    RyxAds* display = RyxAds::ryxAds;
    ASSERT_TRUE(kept && display);
    EXPECT_EQ(&display->gameObject(), kept);
    ASSERT_TRUE(engine->LoadSceneNow(0));  // back to the start scene, as the results screen's menu does
    Frames(3);
    EXPECT_EQ(LoadLevelUnDestroyRyx::Instance, kept);
    EXPECT_EQ(RyxAds::ryxAds, display);
    EXPECT_EQ(engine->FindObject("RyxAds"), kept);
    int requests = 0;
    for (const engine::LogLine& l : logCapture.lines)
        if (l.tag == "promo" && l.message.starts_with("asking ")) ++requests;
    EXPECT_EQ(requests, 1);
    // The game's start sets what the start-up check looks for.
    EXPECT_FALSE(logCapture.Has("promo", RyxCheck::kPackageNotSet));
    EXPECT_FALSE(logCapture.Has("promo", RyxCheck::kInterfaceNotSet));
}

TEST_F(RyxAdsTest, TheStartUpCheckNamesWhatWasNotSet) {
    GameR::packageName = "test";
    GameInterface::gameInterface.reset();
    engine::GameObject::Create("Check")->AddComponent<RyxCheck>();
    Frames(1);
    EXPECT_EQ(logCapture.Count(engine::LogLevel::Error, "promo"), 2);
    EXPECT_TRUE(logCapture.Has("promo", "Package Name Not Set"));
    EXPECT_TRUE(logCapture.Has("promo", "GameInterface Not Set"));
}

// ---- Pictures from the server --------------------------------------------------------------------

TEST_F(RyxAdsTest, ACompletedPictureDownloadMakesTheDisplayReloadThePictures) {
    const imagetest::Bytes png =
        imagetest::WritePng(60, 40, PNG_COLOR_TYPE_RGBA, 8, imagetest::Bytes(60 * 40 * 4, 200));
    Write(serverDir() / "pictures" / "icon.png", std::string(png.begin(), png.end()));
    Serve(
        "<game><id>3</id><ads><ad><package>com.example.icon</package>"
        "<img>{{SERVER}}/pictures/icon.png</img><filename>icon.png</filename></ad></ads></game>");
    RyxAds& d = Display();
    GameR::gameState = GameStateRyx::MENU;
    ASSERT_TRUE(FramesUntil([&] {
        const auto& entries = AdsQz::gameQzManager.gameQzS;
        return !entries.empty() && entries[0].texture != nullptr;
    }));
    EXPECT_FALSE(AdsQz::bUpdateImageToBtn);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "icon.png"));
    const GameQz& e = AdsQz::gameQzManager.gameQzS[0];
    EXPECT_EQ(e.texture->width, 96);
    EXPECT_EQ(e.texture->height, 64);
    Pass();
    EXPECT_FLOAT_EQ(d.startx, 40 + static_cast<float>(e.texture->width) + 8);
}

}  // namespace
