#pragma once
// Header-only test support (tests/support/): include it from any suite; it needs only engine_core.
//
// Collects every log line written while it lives, instead of printing them, and puts the previous
// sink back when it goes. Captures nest: an inner one takes the lines while it lives, then the outer
// one resumes. The sink holds `this`, so a capture neither copies nor moves; keep it as a local or a
// fixture member that outlives whatever logs into it (a fixture's engine teardown still logs).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        previous = engine::Log::SetSink([this](const engine::LogLine& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogLine> lines;  // in the order they were written

    // ---- Counting ----------------------------------------------------------------------------

    // Lines of `level`, whatever their tag.
    int Count(engine::LogLevel level) const {
        return CountIf([&](const engine::LogLine& l) { return l.level == level; });
    }
    // Lines of `level` from the subsystem `tag`.
    int Count(engine::LogLevel level, std::string_view tag) const {
        return CountIf([&](const engine::LogLine& l) { return l.level == level && l.tag == tag; });
    }
    // Lines from the subsystem `tag`, whatever their level.
    int Count(std::string_view tag) const {
        return CountIf([&](const engine::LogLine& l) { return l.tag == tag; });
    }

    // ---- Finding -----------------------------------------------------------------------------

    // Whether a line from `tag` said exactly `message`, at any level.
    bool Has(std::string_view tag, std::string_view message) const {
        return CountIf([&](const engine::LogLine& l) { return l.tag == tag && l.message == message; }) > 0;
    }
    // Whether a line from `tag` has `text` somewhere in its message, at any level.
    bool HasContaining(std::string_view tag, std::string_view text) const {
        return CountIf([&](const engine::LogLine& l) {
                   return l.tag == tag && l.message.find(text) != std::string::npos;
               }) > 0;
    }

private:
    template <class Pred>
    int CountIf(Pred pred) const {
        int n = 0;
        for (const engine::LogLine& l : lines) n += pred(l) ? 1 : 0;
        return n;
    }

    engine::Log::Sink previous;  // the sink to put back
};

}  // namespace testsupport
