#pragma once
// The content's own race scenes ("Play0".."Play2"), entered through the start scene as the game does,
// stepped by whole fixed steps, with the questions the road-loop and world-shift tests ask of them.
//
//     EnterMap(0, Map::Type::No);  // scene loaded, set-up run, no physics step yet
//     Seconds(3.1f);               // the countdown
//     EXPECT_TRUE(RoadCovers(CarZ() - 10, CarZ() + 200));

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/race/MapLayout.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/core/GamePlay.h"
#include "game/core/RaceChoice.h"
#include "game/progress/MapManager.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/RoadSetting.h"
#include "tests/game/GameFixture.h"
#include "tests/support/Probe.h"

class ContentRaceTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(engine->LoadSceneNow(0));
    }

    // Loads race map `mapId` in `mode` and runs its set-up (Start calls, no fixed step).
    void EnterMap(int mapId, Map::Type mode) {
        raceMap = mapId;
        RaceChoice::Apply(CarManager::Get().currentCar->id, mapId, mode);
        ASSERT_TRUE(engine->LoadSceneNow("Play" + std::to_string(mapId)));
        engine->Frame(0);
        ASSERT_NE(GameMgr::Instance->lineCarControl, nullptr);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(0.02f);
    }
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / 0.02f))); }

    static LineCarControl& Car() { return *GameMgr::Instance->lineCarControl; }
    static float CarZ() { return Car().transform().position().z; }

    // A behaviour whose FixedUpdate runs after every behaviour that exists now.
    static testsupport::Probe* LastInStep(std::function<void()> fixed) {
        auto* probe = engine::GameObject::Create("StepProbe")->AddComponent<testsupport::Probe>();
        probe->on["FixedUpdate"] = std::move(fixed);
        return probe;
    }

    // Whether the shown road segments leave no gap along world z from `from` to `to`.
    bool RoadCovers(float from, float to) const {
        const float half = content::LayoutOf(raceMap).segmentLength * 0.5f;
        std::vector<std::pair<float, float>> spans;
        for (engine::GameObject* segment : RoadSetting::Instance->roads) {
            if (!segment->activeInHierarchy()) continue;
            const float z = segment->transform().position().z;
            spans.emplace_back(z - half, z + half);
        }
        std::sort(spans.begin(), spans.end());
        float reached = from;
        for (const auto& [start, end] : spans) {
            if (start > reached + 0.01f) break;
            reached = std::max(reached, end);
        }
        return reached >= to;
    }

    int raceMap = 0;  // the map EnterMap loaded
};
