// The shared test helpers (tests/support/) that every suite's log and callback checks stand on: a
// capture that hides lines from an outer one, or a misspelt hook that never runs, would let a
// failing case pass.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

TEST(LogCaptureTest, AnInnerCaptureTakesTheLinesWhileItLivesThenTheOuterOneResumes) {
    LogCapture outer;
    Log::Warning("physics", "before");
    {
        LogCapture inner;
        Log::Error("ui", "during");
        ASSERT_EQ(inner.lines.size(), 1u);
        EXPECT_EQ(inner.Count(LogLevel::Error, "ui"), 1);
    }
    Log::Info("core", "after");
    ASSERT_EQ(outer.lines.size(), 2u);
    EXPECT_TRUE(outer.Has("physics", "before"));
    EXPECT_FALSE(outer.Has("ui", "during"));
    EXPECT_TRUE(outer.Has("core", "after"));
}

TEST(LogCaptureTest, CountsAndFindsByLevelTagAndText) {
    LogCapture logs;
    Log::Warning("ui", "dropdown \"Quality\" has no option 7");
    Log::Warning("physics", "layer 40 is out of range");
    Log::Error("ui", "no canvas");
    EXPECT_EQ(logs.Count(LogLevel::Warning), 2);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "ui"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Log, "ui"), 0);
    EXPECT_EQ(logs.Count("ui"), 2);
    EXPECT_TRUE(logs.Has("ui", "no canvas"));
    EXPECT_FALSE(logs.Has("ui", "no canva")) << "Has wants the whole message";
    EXPECT_FALSE(logs.Has("physics", "no canvas")) << "and the tag it came with";
    EXPECT_TRUE(logs.HasContaining("ui", "option 7"));
    EXPECT_FALSE(logs.HasContaining("physics", "option 7"));
}

class ProbeTest : public EngineTest {};

TEST_F(ProbeTest, AHookForNoCallbackFailsWhereItIsSet) {
    Probe* p = AddProbe(Spawn("A"), "A");
    auto misspelt = [p] { p->on["OnUpdate"] = [] {}; };
    EXPECT_NONFATAL_FAILURE(misspelt(), "Probe has no callback \"OnUpdate\"");
    for (std::string_view callback : Probe::kCallbacks) p->on[callback] = [] {};  // the real ones are fine
}

TEST_F(ProbeTest, WithoutAJournalItRunsItsHooksAndWritesNothing) {
    auto* p = Spawn("Quiet")->AddComponent<Probe>();
    int fixed = 0, frames = 0;
    p->on["FixedUpdate"] = [&] { ++fixed; };
    p->on["Update"] = [&] { ++frames; };
    p->Note("ignored");
    Step(3);
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine::core_test
