#pragma once
// Collects every log line written while it lives, instead of printing them; restores the previous sink.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::storage_test {

class LogCapture {
public:
    LogCapture() {
        previous = Log::SetSink([this](const LogLine& line) { lines.push_back(line); });
    }
    ~LogCapture() { Log::SetSink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines;  // in the order they were written

private:
    Log::Sink previous;  // the sink to put back
};

}  // namespace engine::storage_test
