/*
 * Reads a script of timed lines and plays it into a running game. Script::Parse gives each line a
 * frame number and stops at the first bad line. ScriptRunner then walks the lines with one index:
 * BeforeFrame carries out those that are due, AfterFrame takes a requested picture, and Finish
 * reports what never ran. Each frame must be wrapped in BeforeFrame and AfterFrame, because a
 * waiting picture holds back all later lines. In headless runs, key changes pass through
 * ScriptKeyboard to reach the engine.
 */
#include "app/Script.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/PictureFormat.h"
#include "engine/ui/UiDriver.h"

namespace {

using engine::Key;

// engine::Key's names, in its order.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Left",  "Right", "Up", "Down",   "W",  "A",   "S",      "D",
    "Space", "H",     "C",  "Escape", "F3", "F11", "Return", "Alt"};
// The array takes its size from Key::Count, so without this check a new key would leave a null
// name at its end, and the name lookups would read through it.
static_assert(kKeyNames.size() == 16, "a key was added to engine::Key: name it here");

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative values, which a plain char
    // outside ASCII can have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The words of a line up to a comment: "#" at the start of a word begins one.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Only the first character of a word is tested, so "shot#1.png" stays one word while "#1"
        // ends the line.
        if (i >= line.size() || line[i] == '#') break;
        const size_t begin = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        words.emplace_back(line.substr(begin, i - begin));
    }
    return words;
}

std::optional<double> SecondsIn(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // The whole word must be a number, so "2s" is refused, as are "inf" and "nan", which strtod
    // would accept.
    if (end != text.c_str() + text.size() || !std::isfinite(s) || s < 0 || s > Script::kMaxSeconds)
        return std::nullopt;
    return s;
}

// The first frame whose start time (frame / fps seconds) reaches `seconds`. A written time is a
// decimal that is rarely exact in binary (0.1 * 60 is 6.000000000000001), so a hair above a whole
// frame counts as that frame.
long long FrameAt(double seconds) {
    // A time of 0 gives ceil(-0.000001), which is 0, the first frame. 0.11 s gives 6.6 and so
    // frame 7, the first one that starts no earlier than asked.
    return static_cast<long long>(std::ceil(seconds * Options::kShotFramesPerSecond - 1e-6));
}

bool GoodWidgetPath(const std::string& name) {
    // front() and back() need a non-empty name; Words never produces an empty word, so that holds
    // here.
    if (name.front() == '/' || name.back() == '/') return false;
    return name.find("//") == std::string::npos;
}

// One line's action after "at SECONDS"; false with `error` set when it is not one.
bool ParseAction(const std::vector<std::string>& w, bool headless, ScriptLine& line, std::string& error) {
    // Needs at least three words, which Parse checks before calling. `args` counts the words after
    // the verb.
    const std::string& verb = w[2];
    const size_t args = w.size() - 3;
    if (verb == "press") {
        // The comma expression stores the message and then returns false. The error returns below
        // use the same form.
        if (args != 1) return error = "press takes one widget name (Name or Parent/Name)", false;
        if (!GoodWidgetPath(w[3]))
            return error = "\"" + w[3] + "\" is not a widget name or Parent/Name", false;
        line.action = ScriptLine::Action::Press;
        line.target = w[3];
        return true;
    }
    if (verb == "key") {
        if (args != 2) return error = "key takes a key and down or up (key Up down)", false;
        const auto key = Script::KeyNamed(w[3]);
        if (!key) return error = "unknown key \"" + w[3] + "\" (keys: " + Script::KeyNames() + ")", false;
        const bool down = SameLetters(w[4], "down");
        if (!down && !SameLetters(w[4], "up"))
            return error = "key " + w[3] + " needs down or up, not \"" + w[4] + "\"", false;
        line.action = ScriptLine::Action::Key;
        line.key = *key;
        line.down = down;
        return true;
    }
    if (verb == "screenshot") {
        if (args != 1) return error = "screenshot takes one file name (no spaces)", false;
        // Refused while parsing, so a headless script with a picture line fails before its first
        // frame.
        if (headless) return error = "screenshot needs the window; a headless run draws no pictures", false;
        if (!engine::PictureFormatOf(w[3]))
            return error = "screenshot writes .png, .jpg or .jpeg files, not \"" + w[3] + "\"", false;
        line.action = ScriptLine::Action::Screenshot;
        line.target = w[3];
        return true;
    }
    if (verb == "quit") {
        if (args != 0) return error = "quit takes nothing after it", false;
        line.action = ScriptLine::Action::Quit;
        return true;
    }
    error = "unknown action \"" + verb + "\" (press, key, screenshot, quit)";
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parsing

std::optional<engine::Key> Script::KeyNamed(std::string_view name) {
    // The index is cast straight to a Key, which is right only while the names keep the enum's
    // order. Case is ignored, so "escape" finds "Escape".
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (SameLetters(name, kKeyNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

std::string Script::KeyNames() {
    std::string names;
    for (const char* name : kKeyNames) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

std::optional<Script> Script::Parse(std::string_view text, bool headless, std::string& error) {
    Script script;
    int number = 0;
    double last = 0;
    // The time as it was written, so that the error about decreasing times can quote it exactly.
    std::string lastText = "0";
    size_t begin = 0;
    // The test is `<=` so that the last line is read even without a newline. There `end` is
    // text.size(), `begin` becomes one more, and the loop stops. Empty text makes one pass over a
    // blank line and gives a script with no lines.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(begin, end - begin);
        begin = end + 1;
        // Blank and comment lines are counted too, so the numbers in messages match the file.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::vector<std::string> w = Words(raw);
        if (w.empty()) continue;

        auto fail = [&](const std::string& what) -> std::optional<Script> {
            error = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (w[0] != "at") return fail("a line starts with \"at SECONDS\", not \"" + w[0] + "\"");
        if (w.size() < 2) return fail("\"at\" needs a time in seconds");
        const auto seconds = SecondsIn(w[1]);
        if (!seconds)
            return fail("\"" + w[1] + "\" is not a time in seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxSeconds)));
        // BeforeFrame stops at the first line that is not yet due, so a line out of order would be
        // stuck behind a later one. Equal times are fine and run in file order.
        if (*seconds < last)
            return fail("at " + w[1] + " comes after at " + lastText + "; times may not decrease");
        if (w.size() < 3) return fail("at " + w[1] + " needs an action (press, key, screenshot, quit)");

        ScriptLine line;
        line.lineNumber = number;
        line.seconds = *seconds;
        line.frame = FrameAt(*seconds);
        std::string why;
        if (!ParseAction(w, headless, line, why)) return fail(why);
        last = *seconds;
        lastText = w[1];
        script.lines.push_back(std::move(line));
    }
    return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, bool headless, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a folder as a stream can succeed on some systems, so it is tested separately.
    // Passing `ec` keeps the filesystem calls from throwing.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot be read (" +
                (std::filesystem::exists(file, ec) ? "not a readable file" : "no such file") + ")";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto script = Parse(text.str(), headless, why);
    // Cutting five characters removes "line ", the prefix that `fail` in Parse puts on each of its
    // errors. A change to that prefix must be matched here.
    if (!script) {
        // "line N: what" becomes "FILE:N: what", the form editors jump to.
        error = file.string() + ":" + why.substr(5);
        return std::nullopt;
    }
    return script;
}

// ---------------------------------------------------------------------------------------------
// The headless keyboard

void ScriptKeyboard::OnInput() {
    // The waiting changes go in after BeginFrame, in the order they were queued, and the list is
    // then emptied so that none is applied again next frame.
    current.BeginFrame();
    for (const Change& c : pending) current.SetKey(c.key, c.down);
    pending.clear();
}

// ---------------------------------------------------------------------------------------------
// Playing

ScriptRunner::ScriptRunner(Script s, KeySink keySink, PictureSink pictureSink)
    : script(std::move(s)), keys(std::move(keySink)), pictures(std::move(pictureSink)) {}

void ScriptRunner::BeforeFrame(long long frame) {
    // `<=` picks up lines that were held back. If a screenshot and a key are both due at frame 60,
    // the loop stops at the screenshot and the key is sent before frame 61.
    while (!quitting && !picture && next < script.lines.size() && script.lines[next].frame <= frame) {
        const ScriptLine& line = script.lines[next++];
        switch (line.action) {
            case ScriptLine::Action::Press:
                Press(line);
                break;
            case ScriptLine::Action::Key:
                keys(line.key, line.down);
                break;
            case ScriptLine::Action::Screenshot:
                // Only noted here, since the picture is taken in AfterFrame once the frame has
                // run. The pointer stays valid as long as the script's lines are not changed.
                picture = &line;
                break;
            case ScriptLine::Action::Quit:
                quitting = true;
                engine::Application::Quit();
                break;
        }
    }
}

void ScriptRunner::AfterFrame() {
    if (!picture) return;
    const ScriptLine& line = *picture;
    // Cleared before the picture is tried, so later lines go on whether or not it succeeds.
    picture = nullptr;
    if (!pictures) {
        Fail(line, "there is no window to take a picture of");
        return;
    }
    if (!pictures(line.target)) Fail(line, "the picture could not be saved to " + line.target);
}

void ScriptRunner::Finish(long long framesRun) {
    const int left = linesLeft();
    if (left == 0) return;
    // With lines left over, `next` is the first that did not run. They bring a warning only and do
    // not add to the failures. A run of 120 frames is reported as 2 s.
    const ScriptLine& first = script.lines[next];
    const double endSeconds = static_cast<double>(framesRun) / Options::kShotFramesPerSecond;
    std::ostringstream what;
    what << left << (left == 1 ? " script line" : " script lines") << " did not run (from line "
         << first.lineNumber << ", at " << first.seconds << " s): the run ended after " << framesRun
         << " frames (" << endSeconds << " s)" << (quitting ? " at a quit" : "");
    engine::Log::Warning("script", what.str());
}

void ScriptRunner::Press(const ScriptLine& line) {
    std::string why;
    // Asked before clicking, so a missing widget becomes a failure with its reason and the names
    // of the buttons that are on screen. The script carries on afterwards.
    if (engine::UiDriver::Clickable(line.target, &why)) {
        engine::UiDriver::Click(line.target);
        return;
    }
    std::string shown;
    for (const std::string& name : engine::UiDriver::ButtonsOnScreen())
        shown += (shown.empty() ? "" : ", ") + name;
    Fail(line, "\"" + line.target + "\" is not on screen (" + why +
                   "); on screen: " + (shown.empty() ? std::string("no buttons") : shown));
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& what) {
    // A failure is counted and logged but does not stop the run; RunScriptHeadless reads the
    // outcome at the end.
    ++failures;
    engine::Log::Error("script", "script line " + std::to_string(line.lineNumber) + ": " + what);
}

long long RunScriptHeadless(engine::Engine& engine, Script script, long long frames, bool& failed) {
    // The engine takes ownership of the keyboard, and the runner's callback keeps a plain pointer
    // to it. No picture callback is passed.
    ScriptKeyboard* keyboard = engine.AddSystem(std::make_unique<ScriptKeyboard>());
    ScriptRunner runner(std::move(script), [keyboard](Key key, bool down) { keyboard->Set(key, down); });
    long long frame = 0;
    // The quit request is tested between frames, so the frame of a quit line still runs: a quit at
    // frame 10 returns 11, the number of frames played.
    while (frame < frames && !engine::Application::quitRequested()) {
        runner.BeforeFrame(frame);
        engine.Frame(1.0f / Options::kShotFramesPerSecond);
        runner.AfterFrame();
        ++frame;
    }
    runner.Finish(frame);
    failed = runner.failed();
    return frame;
}
