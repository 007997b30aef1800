/*
 * Checks that log calls reach the installed sink with their level, tag and message, and that
 * SetSink hands back the sink it replaces. The second test swaps sinks by hand, so it keeps the
 * one it found and puts it back at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

using ::testing::HasSubstr;

TEST(LogTest, SinkReceivesEveryLevelWithItsTag) {
    LogCapture logs;
    Log::Info("core", "one");
    Log::Warning("physics", "two");
    Log::Error("ui", "three");
    ASSERT_EQ(logs.lines.size(), 3u);
    EXPECT_EQ(logs.lines[0].level, LogLevel::Log);
    EXPECT_EQ(logs.lines[1].level, LogLevel::Warning);
    EXPECT_EQ(logs.lines[2].level, LogLevel::Error);
    EXPECT_EQ(logs.lines[1].tag, "physics");
    EXPECT_EQ(logs.lines[2].message, "three");
}

TEST(LogTest, SetSinkReturnsThePreviousSinkAndEmptyRestoresStderr) {
    int outer = 0, inner = 0;
    Log::Sink before = Log::SetSink([&](const LogLine&) { ++outer; });
    Log::Sink previous = Log::SetSink([&](const LogLine&) { ++inner; });
    Log::Info("core", "to the inner sink");
    // With the returned sink moved back in, the next line goes to the outer counter, so both
    // counters end at 1.
    Log::SetSink(std::move(previous));
    Log::Info("core", "to the outer sink");
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);

    // An empty sink sends lines to stderr, where the capture can read them.
    Log::SetSink({});
    ::testing::internal::CaptureStderr();
    Log::Warning("core", "printed");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("warning [core] printed"));
    Log::SetSink(std::move(before));
}

}  // namespace
}  // namespace engine::core_test
