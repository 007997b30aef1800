#pragma once
// A fresh process for each game test: a new engine scope, an in-memory saved-data store (or a file
// store when a test needs one), the game's content registered, and every game static reset after.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ProcessScope.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<engine::Engine>();
        engine->AddSystem(std::make_unique<engine::EventSystem>());
        engine::PlayerPrefs::Install(engine::KeyValueStore::OpenInMemory());
        content::RegisterContent();
        previousSink = engine::Log::SetSink([this](const engine::LogLine& line) { logged.push_back(line); });
    }

    void TearDown() override {
        engine.reset();  // objects go first, while the managers their callbacks use still exist
        ProcessScope::Reset();
        engine::PlayerPrefs::Reset();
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

    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::LogLine> logged;
    engine::Log::Sink previousSink;
};
