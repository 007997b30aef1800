/*
 * Routes each log line to the installed sink or, when there is none, to stderr. The level helpers
 * and Once all end in Write, which looks up the shared sink on each call. Once first consults a
 * set of lines already said; neither that set nor the sink has a lock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {
// A function-local static is built on first use, so logging from another file's static initialiser
// still finds a constructed sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

std::set<std::string>& SaidOnce() {
    static std::set<std::string> said;
    return said;
}
StaticReset resetSaidOnce([] { SaidOnce().clear(); });
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(LogLine{level, std::string(tag), std::string(message)});
        return;
    }
    // The views need not end in a null character, so each is printed with an explicit length.
    std::fprintf(stderr, "%s [%.*s] %.*s\n", LevelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view tag, std::string_view message) {
    Write(LogLevel::Log, tag, message);
}
void Log::Warning(std::string_view tag, std::string_view message) {
    Write(LogLevel::Warning, tag, message);
}
void Log::Error(std::string_view tag, std::string_view message) {
    Write(LogLevel::Error, tag, message);
}

bool Log::Once(LogLevel level, std::string_view tag, std::string_view message) {
    std::string key;
    key.reserve(tag.size() + 1 + message.size());
    // The null character keeps the two parts apart: "ab" with "c" and "a" with "bc" give different
    // keys.
    key.append(tag).append(1, '\0').append(message);
    if (!SaidOnce().insert(std::move(key)).second) return false;
    Write(level, tag, message);
    return true;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
