#pragma once
// A fresh process for each game test: the headless race process (widgets, physics, silent sound,
// in-memory saved data, the game's content), torn down with every static after the case.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        process = std::make_unique<GameProcess>(ProcessMode::HeadlessRace);
        engine = &process->engine();
        previousSink = engine::Log::SetSink([this](const engine::LogLine& line) { logged.push_back(line); });
    }

    void TearDown() override {
        engine = nullptr;
        process.reset();
        engine::Log::SetSink(previousSink);
    }

    // Runs the start scene as the game does at launch.
    void StartGame() {
        ASSERT_TRUE(engine->LoadSceneNow(0));
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (auto& l : logged) n += l.level == level;
        return n;
    }

    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
    std::vector<engine::LogLine> logged;
    engine::Log::Sink previousSink;
};
