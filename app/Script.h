#pragma once
// A script of timed input lines that replays a visit to the game from the command line
// (`cardrive --script FILE`, windowed or headless):
//
//   # comments and blank lines are ignored; so is the rest of a line after " #"
//   at 1.5 press btnPlay                 a widget by name, or Parent/Name (engine::UiDriver::Click)
//   at 3 key Up down                     a key goes down or up (names as engine::Key, any case)
//   at 9 screenshot /tmp/garage.png      windowed only: the frame as drawn (.png, .jpg, .jpeg)
//   at 60 quit                           ends the run as the game's own quit does
//
// Contract:
// - Time is counted in frames of 1 / Options::kShotFramesPerSecond seconds from the first frame
//   (frame 0 starts at 0 s), whatever the game's time scale, so a script replays identically and
//   goes on while game time stands still. A line runs before the first frame whose start time
//   reaches its own; lines run in file order, and times may not decrease.
// - A screenshot saves the frame it falls in once that frame is drawn; the lines after it wait for
//   the next frame, so the picture shows every line before it and none after.
// - After a quit no further line runs.
// - A press of a widget that is not on screen (missing, hidden, covered) is one error line under
//   "script" naming the line and the buttons that are on screen; the script goes on. Such a line,
//   or a picture that could not be saved, makes the run fail (exit status 1).
// - A file that cannot be read or parsed is refused whole before anything runs (exit status 2),
//   with one line naming the file, the line number and what is wrong; so is a screenshot line in a
//   headless run.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"

namespace engine {
class Engine;
}

struct ScriptLine {
    enum class Action { Press, Key, Screenshot, Quit };

    int lineNumber = 0;   // in the file, from 1
    double seconds = 0;   // the time written, >= 0
    long long frame = 0;  // the frame (from 0) before which it runs
    Action action = Action::Quit;
    std::string target;  // Press: the widget name or path; Screenshot: the file
    engine::Key key = engine::Key::Up;
    bool down = false;  // Key: down, else up
};

struct Script {
    static constexpr double kMaxSeconds = 86400;  // a day of frames; later times are a typing slip

    std::vector<ScriptLine> lines;  // in file order, so in time order

    // Parses a script's text. `headless` refuses screenshot lines. On a fault returns nothing and
    // sets `error` to "line N: what is wrong".
    static std::optional<Script> Parse(std::string_view text, bool headless, std::string& error);
    // Reads and parses `file`; on a fault `error` is one line: "FILE: what" or "FILE:N: what".
    static std::optional<Script> Load(const std::filesystem::path& file, bool headless, std::string& error);
    // The key named `name`, any case (the names of engine::Key); nothing when there is none.
    static std::optional<engine::Key> KeyNamed(std::string_view name);
    // The key names, in engine::Key order, for messages.
    static std::string KeyNames();
};

// The keyboard of a scripted headless run: an input back end whose keys are the script's. Its
// OnInput starts the frame's state (as every back end does) and then applies the keys set since
// the last frame in order, so a key that goes down reads down that frame.
class ScriptKeyboard : public engine::InputBackend {
public:
    void Set(engine::Key key, bool down) { pending.push_back({key, down}); }
    void OnInput() override;

private:
    struct Change {
        engine::Key key;
        bool down;
    };
    std::vector<Change> pending;
};

// Plays a parsed script into the running engine. The owner steps the frames: BeforeFrame(i) before
// frame i, AfterFrame() once it is drawn (before it is shown), Finish() at the end of the run.
class ScriptRunner {
public:
    using KeySink = std::function<void(engine::Key key, bool down)>;
    // Saves the frame just drawn to the file; false (having said why) when it could not.
    using PictureSink = std::function<bool(const std::filesystem::path& file)>;

    ScriptRunner(Script script, KeySink keys, PictureSink pictures = {});

    // Runs the lines due before frame `frame` (counted from 0), in file order.
    void BeforeFrame(long long frame);
    // Takes the screenshot a line of this frame asked for.
    void AfterFrame();
    // The run is over after `framesRun` frames: says once how many lines never ran.
    void Finish(long long framesRun);

    bool failed() const { return failures > 0; }
    int linesLeft() const { return static_cast<int>(script.lines.size() - next); }
    bool quit() const { return quitting; }

private:
    void Press(const ScriptLine& line);
    void Fail(const ScriptLine& line, const std::string& what);

    Script script;
    KeySink keys;
    PictureSink pictures;
    size_t next = 0;                      // the first line not run
    const ScriptLine* picture = nullptr;  // a screenshot waiting for the frame to be drawn
    int failures = 0;
    bool quitting = false;
};

// The headless loop of `cardrive --headless --script`: adds a ScriptKeyboard to `engine` (which
// has no keyboard of its own headless) and runs up to `frames` frames of 1/60 s from the engine's
// current scene, or fewer when the game quits. Returns the frames run; `failed` is whether a line
// failed.
long long RunScriptHeadless(engine::Engine& engine, Script script, long long frames, bool& failed);
