// Scripts of timed input lines (cardrive --script): what a line may say, how the lines are played
// against the frames, and a scripted headless race in this process and through the executable.

#include "app/Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/LineCarControl.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProcessRun.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Action = ScriptLine::Action;
using engine::Key;

// ---------------------------------------------------------------------------------------------
// Parsing

struct GoodLine {
    const char* text;
    Action action;
    // The first frame that starts at or after the written time, at 60 frames a second. 1.5 s gives
    // 90; 0.0167 s is 1.002 frames, so frame 1 starts too early and the line gets frame 2.
    long long frame;
    const char* target;  // Press and Screenshot
    // Rows with another action carry Key::Up and false as fillers, which the test does not
    // compare.
    Key key;             // Key
    bool down;           // Key
};

// Covers the freedom a line has: leading blanks, a tab between words, a trailing comment, an
// exponent in the time, and any letter case for key names, down or up, and picture extensions. The
// upper limit itself is allowed: 86400 s times 60 is frame 5184000.
TEST(ScriptParseTest, GoodLines) {
    // Frames are of 1/60 s from 0; a written decimal that is a hair above a whole frame is that frame.
    const GoodLine cases[] = {
        {"at 1.5 press btnPlay", Action::Press, 90, "btnPlay", Key::Up, false},
        {"at 2 press CarsView/btnUpSpeed   # the garage's speed upgrade", Action::Press, 120,
         "CarsView/btnUpSpeed", Key::Up, false},
        {"   at 0 quit", Action::Quit, 0, "", Key::Up, false},
        {"at 0.1 key Space down", Action::Key, 6, "", Key::Space, true},
        {"at 0.0167 key up UP", Action::Key, 2, "", Key::Up, false},
        {"at 3\tkey escape Down", Action::Key, 180, "", Key::Escape, true},
        {"at 4 key f11 up", Action::Key, 240, "", Key::F11, false},
        {"at 9 screenshot /tmp/garage.png # windowed only", Action::Screenshot, 540, "/tmp/garage.png",
         Key::Up, false},
        {"at 1e1 screenshot shot.JPEG", Action::Screenshot, 600, "shot.JPEG", Key::Up, false},
        {"at 86400 quit", Action::Quit, 5184000, "", Key::Up, false},
    };
    for (const GoodLine& c : cases) {
        std::string error;
        // Parsed as for a windowed run, since the screenshot rows would be refused in a headless
        // one.
        auto script = Script::Parse(c.text, false, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->lines.size(), 1u) << c.text;
        const ScriptLine& line = script->lines[0];
        EXPECT_EQ(line.action, c.action) << c.text;
        EXPECT_EQ(line.frame, c.frame) << c.text;
        EXPECT_EQ(line.lineNumber, 1) << c.text;
        if (c.action == Action::Press || c.action == Action::Screenshot) {
            EXPECT_EQ(line.target, c.target) << c.text;
        }
        if (c.action == Action::Key) {
            EXPECT_EQ(line.key, c.key) << c.text;
            EXPECT_EQ(line.down, c.down) << c.text;
        }
    }
}

struct BadLine {
    const char* text;
    // Passed on to Parse. It decides whether a screenshot line is acceptable at all, whatever its
    // file name.
    bool headless;
    const char* error;  // the whole message
};

// Each text must yield no script and exactly the given message. Times are strict: nan, a unit
// suffix and values outside the range are refused. Action names are case-sensitive, unlike key
// names, so "Press" is unknown. The last two rows hold several lines, to check that the number in
// the message counts every physical line.
TEST(ScriptParseTest, BadLinesAreRefusedWithTheLineAndTheFault) {
    const BadLine cases[] = {
        {"press btnPlay", false, "line 1: a line starts with \"at SECONDS\", not \"press\""},
        {"at", false, "line 1: \"at\" needs a time in seconds"},
        {"at soon press btnPlay", false, "line 1: \"soon\" is not a time in seconds from 0 to 86400"},
        {"at -1 quit", false, "line 1: \"-1\" is not a time in seconds from 0 to 86400"},
        {"at nan quit", false, "line 1: \"nan\" is not a time in seconds from 0 to 86400"},
        {"at 86401 quit", false, "line 1: \"86401\" is not a time in seconds from 0 to 86400"},
        {"at 2s quit", false, "line 1: \"2s\" is not a time in seconds from 0 to 86400"},
        {"at 2", false, "line 1: at 2 needs an action (press, key, screenshot, quit)"},
        {"at 2 jump", false, "line 1: unknown action \"jump\" (press, key, screenshot, quit)"},
        {"at 2 Press btnPlay", false, "line 1: unknown action \"Press\" (press, key, screenshot, quit)"},
        {"at 2 press", false, "line 1: press takes one widget name (Name or Parent/Name)"},
        {"at 2 press btn Play", false, "line 1: press takes one widget name (Name or Parent/Name)"},
        {"at 2 press CarsView/", false, "line 1: \"CarsView/\" is not a widget name or Parent/Name"},
        {"at 2 press /btnBack", false, "line 1: \"/btnBack\" is not a widget name or Parent/Name"},
        {"at 2 press CarsView//btnBack", false,
         "line 1: \"CarsView//btnBack\" is not a widget name or Parent/Name"},
        {"at 2 key Up", false, "line 1: key takes a key and down or up (key Up down)"},
        {"at 2 key Up down now", false, "line 1: key takes a key and down or up (key Up down)"},
        {"at 2 key F9 down", false,
         "line 1: unknown key \"F9\" (keys: Left, Right, Up, Down, W, A, S, D, Space, H, C, Escape, F3, F11, "
         "Return, Alt)"},
        {"at 2 key Up pressed", false, "line 1: key Up needs down or up, not \"pressed\""},
        {"at 2 screenshot", false, "line 1: screenshot takes one file name (no spaces)"},
        {"at 2 screenshot a.bmp", false,
         "line 1: screenshot writes .png, .jpg or .jpeg files, not \"a.bmp\""},
        {"at 2 screenshot a.png", true,
         "line 1: screenshot needs the window; a headless run draws no pictures"},
        {"at 2 quit now", false, "line 1: quit takes nothing after it"},
        // The line number counts comments, blank lines and CRLF endings.
        {"# a visit\r\n\r\nat 2 quit\r\nat 1.5 press btnPlay\r\n", false,
         "line 4: at 1.5 comes after at 2; times may not decrease"},
        {"at 1 quit\n\n  # later\nat 3 screenshot g.png\n", true,
         "line 4: screenshot needs the window; a headless run draws no pictures"},
    };
    for (const BadLine& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, c.headless, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptParseTest, AWholeFileKeepsItsOrderLineNumbersAndEqualTimes) {
    std::string error;
    auto script = Script::Parse(
        "# comments and blank lines are ignored\n"
        "\n"
        "at 1.5 press btnPlay\n"
        "at 1.5 key Up down\n"
        "   # indented comment\n"
        "at 4 key Up up\n"
        "at 60 quit",
        true, error);
    ASSERT_TRUE(script) << error;
    std::vector<int> numbers;
    std::vector<long long> frames;
    for (const ScriptLine& l : script->lines) {
        numbers.push_back(l.lineNumber);
        frames.push_back(l.frame);
    }
    EXPECT_THAT(numbers, ElementsAre(3, 4, 6, 7));
    EXPECT_THAT(frames, ElementsAre(90, 90, 240, 3600));
}

class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running side by side out of each
        // other's folder. Removing it first clears what an earlier run with the same id may have
        // left.
        dir = fs::temp_directory_path() / ("cardrive-script-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = dir / name;
        // Binary mode writes the line endings as given. The temporary stream closes at the end of
        // this statement, so the text is complete on disk before the path is handed out.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path dir;
};

// Load names the fault as path:line: where Parse says "line N:". A file that cannot be read has no
// line to name, so its message has only the path, and a folder is told apart from a missing file.
TEST_F(ScriptFileTest, AFileThatCannotBeUsedIsOneLineNamingItAndTheLine) {
    std::string error;
    EXPECT_TRUE(Script::Load(Write("good.script", "at 1 quit\n"), true, error)) << error;

    const fs::path broken = Write("broken.script", "at 1 quit\nat 2 hop\n");
    EXPECT_FALSE(Script::Load(broken, true, error));
    EXPECT_EQ(error, broken.string() + ":2: unknown action \"hop\" (press, key, screenshot, quit)");

    EXPECT_FALSE(Script::Load(dir / "missing.script", true, error));
    EXPECT_EQ(error, (dir / "missing.script").string() + ": cannot be read (no such file)");
    EXPECT_FALSE(Script::Load(dir, true, error));
    EXPECT_EQ(error, dir.string() + ": cannot be read (not a readable file)");
}

// ---------------------------------------------------------------------------------------------
// Playing against the frames (no game needed for keys and pictures)

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Builds a runner whose two callbacks only write to `said`, so key events and pictures land in
    // one ordered list with the frame marks from Play. picturesSave is what the picture callback
    // reports back, so false plays a failed save. The callbacks hold the fixture's address, so the
    // runner must not outlive the test.
    ScriptRunner Runner(const std::string& text, bool picturesSave = true) {
        std::string error;
        auto script = Script::Parse(text, false, error);
        EXPECT_TRUE(script) << error;
        return ScriptRunner(
            std::move(*script), [this](Key key, bool down) { said.push_back(Said(key, down)); },
            [this, picturesSave](const fs::path& file) {
                said.push_back("picture " + file.string());
                return picturesSave;
            });
    }
    // Knows just the two keys these tests use: any key other than Up would be written as Left.
    std::string Said(Key key, bool down) const {
        return std::string(key == Key::Up ? "Up" : "Left") + (down ? " down" : " up");
    }
    // Plays frames [from, to) and marks each frame's start in `said`.
    void Play(ScriptRunner& runner, long long from, long long to) {
        for (long long f = from; f < to; ++f) {
            said.push_back("frame " + std::to_string(f));
            // Due lines run here, ahead of the frame; AfterFrame then marks the frame as done,
            // which is when a requested picture is taken. The two calls must stay paired and in
            // this order.
            runner.BeforeFrame(f);
            runner.AfterFrame();
        }
    }

    std::vector<std::string> said;
    testsupport::LogCapture log;
};

// A time between two frames waits for the later one: 0.02 s is 1.2 frames and runs at frame 2,
// while 0.05 s is exactly frame 3.
TEST_F(ScriptRunnerTest, LinesRunBeforeTheFirstFrameThatReachesTheirTime) {
    ScriptRunner runner = Runner("at 0 key Up down\nat 0.02 key Left down\nat 0.05 key Left up\n");
    Play(runner, 0, 4);
    EXPECT_THAT(said,
                ElementsAre("frame 0", "Up down", "frame 1", "frame 2", "Left down", "frame 3", "Left up"));
    EXPECT_EQ(runner.linesLeft(), 0);
    EXPECT_FALSE(runner.failed());
}

// All three lines are due at frame 60, but the screenshot stops the batch. The key press before it
// is in the picture, and the release after it waits for frame 61, so the picture cannot show its
// effect.
TEST_F(ScriptRunnerTest, AScreenshotShowsTheLinesBeforeItAndNoneAfter) {
    ScriptRunner runner = Runner("at 1 key Up down\nat 1 screenshot a.png\nat 1 key Up up\n");
    Play(runner, 59, 62);
    EXPECT_THAT(said, ElementsAre("frame 59", "frame 60", "Up down", "picture a.png", "frame 61", "Up up"));
    EXPECT_FALSE(runner.failed());
}

// The failed save is logged with its script line and sets failed(), yet the key line held back by
// the screenshot still runs in frame 1.
TEST_F(ScriptRunnerTest, APictureThatCouldNotBeSavedFailsTheRunAndTheScriptGoesOn) {
    ScriptRunner runner = Runner("at 0 screenshot a.png\nat 0 key Up down\n", false);
    Play(runner, 0, 2);
    EXPECT_THAT(said, ElementsAre("frame 0", "picture a.png", "frame 1", "Up down"));
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "script"), 1);
    EXPECT_TRUE(log.Has("script", "script line 1: the picture could not be saved to a.png"));
}

TEST_F(ScriptRunnerTest, LinesPastTheEndAreCountedInOneWarning) {
    // Frames 0 to 59 make one second, so the lines due at frames 120 and 180 are never reached.
    // Finish turns them into a single warning that names the first of them, not one warning per
    // line.
    ScriptRunner runner = Runner("at 0 key Up down\nat 2 key Up up\nat 3 key Left down\n");
    Play(runner, 0, 60);
    runner.Finish(60);
    EXPECT_EQ(runner.linesLeft(), 2);
    EXPECT_FALSE(runner.failed()) << "a line the run never reached did not fail";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines[0].message,
              "2 script lines did not run (from line 2, at 2 s): the run ended after 60 frames (1 s)");
}

// ---------------------------------------------------------------------------------------------
// A scripted headless race in this process: "Play0" chosen as the command line would, the
// script played from the start scene's first frame.

struct RaceEnd {
    // The number of frames really run, which a quit line can make smaller than the number asked
    // for.
    long long frames = 0;
    bool failed = false;
    float speed = 0;                      // the player's car, units per second
    engine::Vector3 position;             // the player's car
    bool paused = false;                  // the pause screen is shown and game time stands still
    std::vector<engine::LogLine> script;  // what the runner logged
};

// Plays one script in a process of its own and copies the results out before that process ends,
// because the car and the views go with it. The log capture is declared outside the inner scope,
// so it also hears what is logged during teardown. A script that does not parse fails the test and
// returns the default values.
RaceEnd ScriptedRace(const std::string& text, long long frames) {
    testsupport::LogCapture log;
    RaceEnd end;
    {
        GameProcess process(ProcessMode::HeadlessRace);
        std::string error;
        auto script = Script::Parse(text, true, error);
        EXPECT_TRUE(script) << error;
        if (!script) return end;
        // The choice has to be in place before the start scene loads, since the race is entered
        // from there and no menu button is pressed.
        content::SetRaceChoice(0, 0, 0);
        EXPECT_TRUE(process.engine().LoadSceneNow(0));
        end.frames = RunScriptHeadless(process.engine(), std::move(*script), frames, end.failed);
        // Without a car, speed and position keep their zero defaults.
        if (LineCarControl* car = GameMgr::Get().lineCarControl.get()) {
            end.speed = car->speed;
            end.position = car->transform().position();
        }
        // Both halves are needed: a shown view with time still running, or stopped time without
        // the view, is not a pause. Testing Instance first avoids a null call when no pause view
        // exists.
        end.paused = PauseView::Instance && PauseView::Instance->IsShown() && engine::Time::timeScale() == 0;
    }
    // Other parts of the game may log as well, so the tests count only lines with the runner's
    // tag.
    for (const engine::LogLine& l : log.lines)
        if (l.tag == "script") end.script.push_back(l);
    return end;
}

// The countdown takes the first three seconds; the car runs from then on.
TEST(ScriptRaceTest, APressOfThePauseButtonPausesTheRace) {
    // The same 300 frames without a script must end unpaused, which proves that the press below is
    // what pauses the race. That press falls on frame 240 and leaves 60 frames for it to show.
    EXPECT_FALSE(ScriptedRace("", 300).paused);
    const RaceEnd end = ScriptedRace("at 4 press btnPause\n", 300);
    EXPECT_TRUE(end.paused);
    EXPECT_FALSE(end.failed);
    EXPECT_TRUE(end.script.empty());
}

// Three runs of 480 frames (8 s) that differ only in the Up key: never pressed, held from frame
// 210 to the end, and held from frame 210 until frame 240. Beating the released run shows that the
// key stays down between its two lines instead of acting once.
TEST(ScriptRaceTest, HoldingUpMakesTheCarGainSpeed) {
    const RaceEnd coasting = ScriptedRace("", 480);
    const RaceEnd driven = ScriptedRace("at 3.5 key Up down\n", 480);
    const RaceEnd released = ScriptedRace("at 3.5 key Up down\nat 4 key Up up\n", 480);
    // The margin of 5 units per second keeps a tiny difference from counting as acceleration.
    EXPECT_GT(driven.speed, coasting.speed + 5)
        << "coasting " << coasting.speed << ", driven " << driven.speed;
    EXPECT_GT(driven.speed, released.speed) << "released " << released.speed;
    EXPECT_GT(driven.position.z, coasting.position.z);
}

TEST(ScriptRaceTest, AScriptReplaysIdentically) {
    const char* text =
        "at 3.2 key Up down\n"
        "at 4 key Left down\n"
        "at 4.4 key Left up\n"
        "at 5 key Space down\n"
        "at 6 press btnCamera\n";
    const RaceEnd a = ScriptedRace(text, 480);
    const RaceEnd b = ScriptedRace(text, 480);
    // Exact float equality is intended: a replay must repeat the same arithmetic, so a tolerance
    // would hide drift.
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.z, b.position.z);
    // Guards against an empty success. Two runs that both ignored the script would also be equal,
    // so the steering has to move the car sideways from where an unscripted run leaves it.
    EXPECT_NE(a.position.x, ScriptedRace("", 480).position.x) << "the steering line had no effect";
}

// Splits "...; on screen: a, b, c" into its names.
std::vector<std::string> OnScreen(const std::string& message) {
    std::vector<std::string> names;
    const std::string marker = "; on screen: ";
    const size_t at = message.find(marker);
    // No marker gives an empty list, so a check that a name is present then fails instead of
    // reading other text.
    if (at == std::string::npos) return names;
    std::istringstream in(message.substr(at + marker.size()));
    // Every name but the first follows ", " and so begins with a blank. The comparison yields 1 or
    // 0, which is used as the number of characters to skip.
    for (std::string name; std::getline(in, name, ',');) names.push_back(name.substr(name.front() == ' '));
    return names;
}

// A press on an unknown widget marks the run as failed but does not stop it: the pause half a
// second later still works. The message lists the names in sorted order, so it does not depend on
// the order of the widgets.
TEST(ScriptRaceTest, AWidgetNotOnScreenIsOneErrorListingTheButtonsAndTheNextLineRuns) {
    const RaceEnd end = ScriptedRace("at 4 press btnNope\nat 4.5 press btnPause\n", 300);
    EXPECT_TRUE(end.failed);
    EXPECT_TRUE(end.paused) << "the line after the failed one ran";
    ASSERT_EQ(end.script.size(), 1u);
    EXPECT_EQ(end.script[0].level, engine::LogLevel::Error);
    const std::string& message = end.script[0].message;
    EXPECT_THAT(message, StartsWith("script line 1: \"btnNope\" is not on screen (not found); on screen: "));
    const std::vector<std::string> names = OnScreen(message);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << message;
    // Headless there is no accelerometer, so the race opens on the arrow buttons, not tilt.
    for (const char* shown : {"btnPause", "btnCamera", "btnFull", "btnHorn", "btnSteerLeft"})
        EXPECT_NE(std::find(names.begin(), names.end(), shown), names.end()) << shown << " in " << message;
    // btnResume is absent although the race ends paused, because the list was made at 4 s, before
    // the second line opened the pause screen.
    for (const char* hidden : {"btnResume", "btnThrottleG"})
        EXPECT_EQ(std::find(names.begin(), names.end(), hidden), names.end()) << hidden << " in " << message;
}

// The same path is pressed twice. The first press pauses the race and thereby hides the button, so
// the second finds the widget but may not press it. The reason reads "is hidden" instead of "not
// found", and the list now holds the pause screen's btnResume.
TEST(ScriptRaceTest, AHiddenWidgetByPathSaysSoAndListsTheScreenNowShown) {
    const RaceEnd end = ScriptedRace("at 4 press GameView/btnPause\nat 4.5 press GameView/btnPause\n", 300);
    EXPECT_TRUE(end.paused) << "the path found the race's pause button";
    ASSERT_EQ(end.script.size(), 1u);
    const std::string& message = end.script[0].message;
    EXPECT_THAT(message,
                StartsWith("script line 2: \"GameView/btnPause\" is not on screen (is hidden); on screen: "));
    const std::vector<std::string> names = OnScreen(message);
    EXPECT_NE(std::find(names.begin(), names.end(), "btnResume"), names.end()) << message;
    EXPECT_EQ(std::find(names.begin(), names.end(), "btnPause"), names.end()) << message;
}

// Two seconds is frame 120. The quit still lets that frame run, so frames 0 to 120 make 121. The
// press due at frame 240 is left over, which gives a warning but no failure.
TEST(ScriptRaceTest, AQuitEndsTheRunAfterItsFrameAndLaterLinesAreCounted) {
    const RaceEnd end = ScriptedRace("at 2 quit\nat 4 press btnPause\n", 600);
    EXPECT_EQ(end.frames, 121) << "the quit line runs before frame 120, which still runs";
    EXPECT_FALSE(end.paused);
    EXPECT_FALSE(end.failed);
    ASSERT_EQ(end.script.size(), 1u);
    EXPECT_EQ(end.script[0].level, engine::LogLevel::Warning);
    EXPECT_THAT(end.script[0].message, StartsWith("1 script line did not run (from line 2, at 4 s)"));
}

// ---------------------------------------------------------------------------------------------
// The command line

TEST(ScriptOptionsTest, AScriptRefusesWhatItWouldIgnore) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // a piece of the error line; null: accepted
    };
    // Accepted and refused command lines side by side. --frames goes with a script only in a
    // headless run, and an empty file name is a different fault from a missing value.
    const Case cases[] = {
        {{"--script", "visit.script"}, nullptr},
        {{"--headless", "--frames", "4000", "--script", "visit.script", "--map", "1"}, nullptr},
        {{"--fps", "--scene", "Garage", "--script", "visit.script"}, nullptr},
        {{"--script"}, "--script needs a value"},
        {{"--script", ""}, "--script needs a file"},
        {{"--script", "v.script", "--screenshot", "a.png"}, "--script does not go with --screenshot"},
        {{"--headless", "--autopilot", "--script", "v.script"}, "--script does not go with --autopilot"},
        {{"--script", "v.script", "--frames", "10"}, "--frames needs --headless"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Brackets around each argument keep an empty one visible in a failure message.
        for (const std::string& a : c.args) joined += "[" + a + "] ";
        std::string error;
        auto o = Options::Parse(c.args, error);
        if (!c.error) {
            EXPECT_TRUE(o) << joined << "refused: " << error;
            // The argument after --script is the file that must end up in the options. Each
            // accepted row has both, so the iterator stays inside the list.
            const auto named = std::find(c.args.begin(), c.args.end(), "--script") + 1;
            if (o) {
                EXPECT_EQ(o->script, fs::path(*named));
            }
        } else {
            EXPECT_FALSE(o) << joined << "accepted";
            EXPECT_NE(error.find(c.error), std::string::npos) << joined << "said: " << error;
        }
    }
}

// Checks the exit status seen from outside: 0 when every line that ran succeeded, 1 when a line
// failed during the run, 2 when the script was refused before anything started.
TEST_F(ScriptFileTest, TheExecutablePlaysAHeadlessScriptAndReportsInItsExitStatus) {
    using testsupport::CountLines;
    using testsupport::Quoted;
    auto run = [this](const fs::path& script, const std::string& more, const char* data = "data") {
        // exec lets timeout take the shell's place, so its status is what comes back. A hung game
        // is ended after 120 s, and killed 10 s later if it ignores that.
        return testsupport::RunShell("exec timeout -k 10 120 '" CARDRIVE_BIN "' --headless --data-dir " +
                                         Quoted(dir / data) + " --script " + Quoted(script) + " " + more,
                                     dir);
    };

    // A missing widget fails the run with one line; the rest plays; a line past the end is counted.
    const fs::path visit = Write("race.script",
                                 "# a race\n"
                                 "at 4 press btnNope\n"
                                 "at 4.5 press btnPause\n"
                                 "at 5 press btnResume\n"
                                 "at 30 quit\n");
    testsupport::ProcessRun r = run(visit, "--frames 360 --map 1");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(CountLines(r.err, "error [script]"), 1) << r.err;
    EXPECT_EQ(CountLines(r.err, "script line 2: \"btnNope\" is not on screen (not found); on screen: "), 1)
        << r.err;
    EXPECT_EQ(CountLines(r.err, "1 script line did not run (from line 5, at 30 s)"), 1) << r.err;
    EXPECT_EQ(CountLines(r.out, "cardrive: ran 360 frames headless; scene \"Play1\""), 1) << r.out;

    // Every line played: status 0; a quit ends the run early and says how many frames it took.
    r = run(Write("quit.script", "at 4.5 press btnPause\nat 5 press btnResume\nat 5 quit\n"),
            "--frames 3000 --map 0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountLines(r.out, "cardrive: ran 301 frames headless"), 1) << r.out;
    EXPECT_EQ(CountLines(r.err, "script"), 0) << r.err;

    // A broken script runs nothing: status 2 and one line with the file and the line.
    const fs::path broken = Write("broken.script", "at 1 press btnPlay\nat 2 screenshot g.png\n");
    // Uses a data folder name that the runs above did not, since "data" already exists by now and
    // would prove nothing.
    r = run(broken, "--frames 60", "unused");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "cardrive: " + broken.string() +
                         ":2: screenshot needs the window; a headless run draws no pictures\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir / "unused")) << "a refused script opened no saved data";
}

// In a window (SDL's offscreen driver, no sound card): keys through SDL's queue, pictures of the
// frames they fall in, and a quit that ends the run.
TEST_F(ScriptFileTest, AWindowedScriptTakesItsPicturesAndEndsAtItsQuit) {
    const fs::path race = dir / "race.png", paused = dir / "paused.jpg";
    const fs::path script = Write("window.script",
                                  "at 3.2 key Up down\n"
                                  "at 5 screenshot " +
                                      race.string() +
                                      "\n"
                                      "at 5.5 press btnPause\n"
                                      "at 5.6 press btnNope\n"
                                      "at 6 screenshot " +
                                      paused.string() +
                                      "\n"
                                      "at 6.2 quit\n");
    // The named sound card does not exist, so opening audio fails the same way on every machine.
    // Unsetting ALSOFT_LOGLEVEL keeps a caller's setting from adding OpenAL Soft's own messages to
    // the checked output.
    const testsupport::ProcessRun r = testsupport::RunShell(
        "exec timeout -k 10 120 env -u ALSOFT_LOGLEVEL SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa "
        "ALSA_CARD=CardriveNoSuchCard '" CARDRIVE_BIN "' --map 0 --data-dir " +
            testsupport::Quoted(dir / "data") + " --script " + testsupport::Quoted(script),
        dir);
    EXPECT_EQ(r.exitCode, 1) << "the missing widget failed the run: " << r.err;
    EXPECT_EQ(testsupport::CountLines(r.err, "error [script] script line 4: \"btnNope\" is not on screen"), 1)
        << r.err;
    // The quit is the last line, so ending the run there leaves nothing over to warn about.
    EXPECT_EQ(testsupport::CountLines(r.err, "did not run"), 0) << r.err;
    EXPECT_EQ(testsupport::CountLines(r.out, "cardrive: saved " + race.string() + " (1280x720)"), 1) << r.out;
    EXPECT_EQ(testsupport::CountLines(r.out, "cardrive: saved " + paused.string() + " (1280x720)"), 1)
        << r.out;
    const std::string png = testsupport::ReadFile(race), jpeg = testsupport::ReadFile(paused);
    // The leading bytes show that each file really has the format its extension asks for: the
    // eight-byte PNG signature here, and the start of a JPEG stream below.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(jpeg.substr(0, 3), "\xff\xd8\xff");
}

}  // namespace
