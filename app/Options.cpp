/*
 * Turns the command-line words into an Options value or one error text. The loop in Parse reads
 * each option and checks its value alone; combinations are judged only once the whole line is
 * read, so the order of the options does not matter to them. The helpers accept a text only when
 * all of it is valid, never just its beginning. The race limits come from the game's own records,
 * and Usage prints those same limits.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/render/PictureFormat.h"
#include "game/core/GameData.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"

namespace {

// The --map, --mode and --car choices run from 0 to one less than the records' own counts.
constexpr int kMapCount = MapManager::kMapCount;
constexpr int kModeCount = Map::kTypeCount;
constexpr int kCarCount = GameData::kCarCount;

// A whole number in [0, hi], or nothing.
std::optional<long long> WholeNumber(const std::string& text, long long hi) {
    long long n = 0;
    // from_chars stops at the first character that does not fit, so comparing `end` with the end
    // of the text turns away "12x". Empty text and numbers too big for long long come back as an
    // error in `ec`. "-1" does parse, and the range test rejects it.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > hi) return std::nullopt;
    return n;
}

// A finite number of seconds in [lo, hi] (lo itself allowed only when `allowLo`), or nothing.
std::optional<double> Seconds(const std::string& text, double lo, bool allowLo, double hi) {
    // strtod reads nothing from empty text and leaves `end` at its start, which is also its end,
    // so "" would otherwise pass as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and returns infinity on overflow, hence the finite test.
    if (end != text.c_str() + text.size() || !std::isfinite(s) || s > hi) return std::nullopt;
    // This is the difference between --after, where 0 is allowed, and --seconds, where it is not.
    if (allowLo ? !(s >= lo) : !(s > lo)) return std::nullopt;
    return s;
}

// "http://HOST[:PORT]" or "https://..." with a trailing "/" at most: a scheme and a host, no path,
// no user, no query. HOST is a name, an IPv4 address or a bracketed IPv6 address.
bool IsServerAddress(const std::string& url) {
    std::string_view rest = url;
    if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else
        return false;
    if (rest.ends_with("/")) rest.remove_suffix(1);
    std::string_view host = rest, port;
    if (rest.starts_with("[")) {
        const std::size_t close = rest.find(']');
        // A `close` of 1 means "[]", brackets with no address in them.
        if (close == std::string_view::npos || close == 1) return false;
        // The dot is let through because an IPv6 address may end in IPv4 notation.
        for (char c : rest.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        host = rest.substr(0, close + 1);
        rest.remove_prefix(close + 1);
        // After the bracket there may be nothing or a colon with a port; "[::1]80" stops here.
        if (!rest.empty() && !rest.starts_with(":")) return false;
        port = rest.empty() ? std::string_view() : rest.substr(1);
        if (!rest.empty() && port.empty()) return false;
    } else {
        // Without a colon, `colon` is npos and substr takes the whole rest as the host. A path or
        // user part needs no test of its own: "/" and "@" fail the host characters, or the port
        // check when they come after a colon.
        const std::size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = rest.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    // A port is empty here only when no colon was written, since a bare colon has already returned
    // false. Five characters at most keep atoi well inside int: the largest it can see is 99999,
    // which the range test then refuses.
    if (!port.empty()) {
        if (port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        const int n = std::atoi(std::string(port).c_str());
        if (n < 1 || n > 65535) return false;
    }
    return true;
}

}  // namespace

std::string Options::Usage() {
    const std::string maps = "0.." + std::to_string(kMapCount - 1);
    const std::string modes = "0.." + std::to_string(kModeCount - 1);
    const std::string cars = "0.." + std::to_string(kCarCount - 1);
    return "usage: cardrive [--headless [--frames N]] [--data-dir DIR] [--map N] [--mode M] [--car C]\n"
           "                [--script FILE] [--promo-server URL]\n"
           "       cardrive --headless --autopilot [--map N] [--mode M] [--car C] [--seconds S] [--seed K]\n"
           "       cardrive [--fps] [--map N] [--mode M] [--car C] [--scene NAME]\n"
           "                [--screenshot FILE [--after S]]\n"
           "  --headless       run the game without a window\n"
           "  --frames N       frames to run headless, at 60 per second (default 60)\n"
           "  --data-dir DIR   keep the saved game in DIR instead of the player's data folder\n"
           "  --promo-server URL  ask http[s]://HOST[:PORT] for the promotion configuration (see\n"
           "                   cardrive-promo) instead of the build's server\n"
           "  --map/--mode/--car  open straight into a race instead of the title menu: map " +
           maps + ", mode " + modes + "\n" +
           "                   (0 one-way, 1 two-way, 2 timer, 3 no crashes), car " + cars +
           "; unset ones are 0\n" +
           "  --autopilot      drive one race with the autopilot and print its result as one JSON line,\n"
           "                   at most S game seconds (default 120), dice seeded with K (default 1)\n"
           "  --fps            show the frames per second from the start (F3 toggles it)\n"
           "  --scene NAME     open the scene NAME after the start scene\n"
           "  --script FILE    play the timed lines of FILE (press, key, screenshot, quit) in frames of\n"
           "                   1/60 s; headless for --frames N frames, windowed until quit\n"
           "  --screenshot FILE  save the picture (FILE ends in .png, .jpg or .jpeg) after S seconds of\n"
           "                   frames at 60 per second (default 3) and exit\n";
}

// The default of 3 s gives frame 180. A time of 0 rounds to 0 and is lifted to 1.
long long Options::screenshotFrame() const {
    return std::max(1LL, std::llround(static_cast<double>(afterSeconds) * kShotFramesPerSecond));
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    // A repeated option simply overwrites the earlier value, so the last one counts.
    Options o;
    // The option names as typed. The values alone can't show whether an option was given:
    // "--frames 60" equals the default, yet must be refused without --headless.
    std::set<std::string> given;
    auto fail = [&error](std::string why) -> std::optional<Options> {
        error = std::move(why);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        given.insert(a);
        // Takes the next word as the value, even one that starts with dashes, and moves `i` past
        // it so the loop does not read it as an option. When it returns false, `error` is already
        // set.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option elsewhere on the line is still an
            // error.
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            auto n = WholeNumber(v, 1'000'000'000);
            // WholeNumber lets 0 through, so it is refused here. The upper limit fits an int,
            // which keeps the cast below exact.
            if (!n || *n == 0) return fail("--frames takes a positive whole number, not \"" + v + "\"");
            o.frames = static_cast<int>(*n);
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--map" || a == "--mode" || a == "--car" || a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The seed's limit is the largest 32-bit unsigned value, so its cast below loses
            // nothing.
            const long long hi = a == "--map"    ? kMapCount - 1
                                 : a == "--mode" ? kModeCount - 1
                                 : a == "--car"  ? kCarCount - 1
                                                 : 4294967295LL;
            auto n = WholeNumber(v, hi);
            if (!n)
                return fail(a + " takes a whole number from 0 to " + std::to_string(hi) + ", not \"" + v +
                            "\"");
            // "--map 0" counts as choosing a race although 0 is the default. A seed on its own
            // does not.
            if (a != "--seed") o.raceChosen = true;
            if (a == "--map") o.map = static_cast<int>(*n);
            if (a == "--mode") o.mode = static_cast<int>(*n);
            if (a == "--car") o.car = static_cast<int>(*n);
            if (a == "--seed") o.seed = static_cast<std::uint32_t>(*n);
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            auto s = Seconds(v, 0, false, 86400);
            if (!s)
                return fail("--seconds takes a positive number of seconds up to 86400, not \"" + v + "\"");
            o.seconds = static_cast<float>(*s);
        } else if (a == "--after") {
            if (!value(v)) return std::nullopt;
            auto s = Seconds(v, 0, true, 3600);
            if (!s) return fail("--after takes a number of seconds from 0 to 3600, not \"" + v + "\"");
            o.afterSeconds = static_cast<float>(*s);
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            // Checked while parsing, so an unsupported file ending is reported before a run starts
            // and not when the picture is due.
            if (!engine::PictureFormatOf(v))
                return fail("--screenshot writes .png, .jpg or .jpeg files, not \"" + v + "\"");
            o.screenshot = v;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return fail("--script needs a file");
            o.script = v;
        } else if (a == "--promo-server") {
            if (!value(v)) return std::nullopt;
            if (!IsServerAddress(v))
                return fail("--promo-server takes http://HOST[:PORT] or https://HOST[:PORT], not \"" + v +
                            "\"");
            o.promoServer = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return fail("--scene needs a name");
            o.scene = v;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }

    // Options the chosen run would ignore.
    auto has = [&given](const char* flag) { return given.count(flag) > 0; };
    // Past this rule, `autopilot` implies `headless`, so the later rules need to test only one of
    // them. The first rule broken is the one reported.
    if (o.autopilot && !o.headless) return fail("--autopilot needs --headless");
    if (o.headless) {
        for (const char* flag : {"--screenshot", "--after", "--scene", "--fps"})
            if (has(flag)) return fail(std::string(flag) + " needs the window (drop --headless)");
    }
    // The general --frames rule below would let this pair pass, because an autopilot run is always
    // headless by now.
    if (o.autopilot && has("--frames"))
        return fail("--frames does not apply to an autopilot race; its length is --seconds");
    if (!o.headless && has("--frames")) return fail("--frames needs --headless");
    for (const char* flag : {"--seconds", "--seed"})
        if (!o.autopilot && has(flag)) return fail(std::string(flag) + " needs --headless --autopilot");
    if (has("--after") && o.screenshot.empty()) return fail("--after needs --screenshot");
    // A script plays its own frames and takes its own pictures; the autopilot drives instead of it.
    if (!o.script.empty() && !o.screenshot.empty())
        return fail("--script does not go with --screenshot; take the picture with a screenshot line");
    if (!o.script.empty() && o.autopilot) return fail("--script does not go with --autopilot");
    return o;
}
