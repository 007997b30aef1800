#pragma once
// A fresh process for each game test: the headless race process (widgets, physics, silent sound,
// in-memory saved data, the game's content), torn down with every static after the case. Every line
// logged during the case, the process's start-up and teardown included, is captured, never printed.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/GameProcess.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        process = std::make_unique<GameProcess>(ProcessMode::HeadlessRace);
        engine = &process->engine();
    }

    void TearDown() override {
        engine = nullptr;
        process.reset();
    }

    // Runs the start scene as the game does at launch.
    void StartGame() { ASSERT_TRUE(engine->LoadSceneNow(0)); }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }

    // ---- The log, read through the capture ---------------------------------------------------

    // Lines of one level, whatever their tag.
    int Count(engine::LogLevel level) const { return logCapture.Count(level); }
    // Lines of one level from one subsystem.
    int Count(engine::LogLevel level, std::string_view tag) const { return logCapture.Count(level, tag); }
    // Whether a line with this tag said exactly this message.
    bool HasLog(std::string_view tag, std::string_view message) const { return logCapture.Has(tag, message); }

    testsupport::LogCapture logCapture;  // declared first: the process's teardown still logs into it
    std::vector<engine::LogLine>& logged = logCapture.lines;  // a case may clear it to count from a point
    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
};
