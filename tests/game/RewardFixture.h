#pragma once
// The game process with the start scene run and an empty scene named like the garage loaded, a wall
// clock the case moves by hand in a fixed time zone, and the messages the player was shown, each
// with the saved wallet as it stood when the message appeared.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/Player.h"
#include "game/progress/PlayerManager.h"
#include "tests/game/GameFixture.h"

class RewardFixture : public GameFixture {
protected:
    // What the player read, and what the saved data held at that moment.
    struct Said {
        std::string text;
        int storedCoins;
        int storedTickets;
    };

    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        engine::SceneManager::Register("Garage", [] {});
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        engine::WallClock::SetTimeZone(kZone);
        engine::WallClock::Set([this] { return now; });
        // Forwards every line to the fixture's capture after noting the wallet beside a message.
        forward = engine::Log::SetSink([this](const engine::LogLine& line) {
            if (line.tag == "ui" && line.message.rfind("message: ", 0) == 0)
                said.push_back({line.message.substr(9),
                                engine::PlayerPrefs::GetInt(::Player::STR_COINS, ::Player{}.coins),
                                engine::PlayerPrefs::GetInt(::Player::STR_TICKETS, ::Player{}.tickets)});
            if (forward) forward(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink(std::move(forward));
        GameFixture::TearDown();
    }

    // Moves the wall clock; game time does not move with it.
    void Advance(std::chrono::seconds by) { now += by; }
    // Runs frames covering `seconds` of game time.
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static PlayerManager& Player() { return PlayerManager::Get(); }

    // An hour east of UTC, so a stored local hour differs from the UTC hour.
    static constexpr std::chrono::minutes kZone{60};
    // 2026-03-10 08:15:30 UTC: 09:15:30 local.
    engine::WallClock::TimePoint now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} +
                                       std::chrono::hours(8) + std::chrono::minutes(15) +
                                       std::chrono::seconds(30);
    std::vector<Said> said;
    engine::Log::Sink forward;
};
