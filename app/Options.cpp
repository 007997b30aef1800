#include "app/Options.h"

#include <charconv>
#include <cstdlib>

const char* Options::Usage() {
    return "usage: cardrive [--headless [--frames N]] [--data-dir DIR]\n"
           "       cardrive --headless --autopilot [--map N] [--mode M] [--car C] [--seconds S] [--seed K]\n"
           "       cardrive [--fps] [--map N] [--mode M] [--car C] [--scene NAME] [--screenshot FILE --after S]\n"
           "  --headless     run the game without a window\n"
           "  --frames N     frames to run headless, at 60 per second (default 60)\n"
           "  --data-dir DIR keep the saved game in DIR instead of the player's data folder\n"
           "  --autopilot    drive one race with the autopilot and print its result as one JSON line:\n"
           "                 map 0..2, mode 0..3 (0 one-way, 1 two-way, 2 timer, 3 no crashes), car 0..10,\n"
           "                 at most S game seconds (default 120), dice seeded with K (default 1)\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            int n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || end != v->data() + v->size() || n <= 0) {
                error = "--frames takes a positive whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--map" || a == "--mode" || a == "--car" || a == "--seed") {
            const std::string* v = value(a.c_str());
            if (!v) return std::nullopt;
            long long n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            long long hi = a == "--map" ? 2 : a == "--mode" ? 3 : a == "--car" ? 10 : 4294967295LL;
            if (ec != std::errc() || end != v->data() + v->size() || n < 0 || n > hi) {
                error = a + " takes a whole number from 0 to " + std::to_string(hi) + ", not \"" + *v + "\"";
                return std::nullopt;
            }
            if (a == "--map") o.map = static_cast<int>(n);
            if (a == "--mode") o.mode = static_cast<int>(n);
            if (a == "--car") o.car = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--seconds") {
            const std::string* v = value("--seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            if (end != v->c_str() + v->size() || !(s > 0) || s > 86400) {
                error = "--seconds takes a positive number of seconds, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seconds = static_cast<float>(s);
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--screenshot" || a == "--scene") {
            const std::string* v = value(a.c_str());
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a name";
                return std::nullopt;
            }
            if (a == "--screenshot") o.screenshot = *v;
            else o.scene = *v;
        } else if (a == "--after") {
            const std::string* v = value("--after");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            if (end != v->c_str() + v->size() || !(s >= 0) || s > 3600) {
                error = "--after takes a number of game seconds from 0 to 3600, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.afterSeconds = static_cast<float>(s);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.autopilot && !o.headless) {
        error = "--autopilot needs --headless";
        return std::nullopt;
    }
    if (o.headless && (!o.screenshot.empty() || o.fps)) {
        error = "--screenshot and --fps need the window (drop --headless)";
        return std::nullopt;
    }
    return o;
}
