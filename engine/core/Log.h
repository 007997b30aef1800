#pragma once
// The engine's debug log: plain text lines at three levels, each with a subsystem tag.
//
// Lines go to stderr as "level [tag] message". Tests install a sink to read what was logged;
// a sink replaces stderr until it is removed. Only the main thread logs.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
    // Writes the line the first time this process sees that tag and message, and never again:
    // bad data met every frame (a missing resource path) is said once, where it is found.
    // Returns whether it wrote.
    static bool Once(LogLevel level, std::string_view tag, std::string_view message);

    // Replaces stderr with `sink` (an empty sink restores stderr). Returns the previous sink.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
