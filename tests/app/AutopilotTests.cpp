// The autopilot on the content's race: it drives on the arrow layout without writing the player's
// stored control layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Autopilot.h"
#include "content/race/Layers.h"
#include "content/race/MapLayout.h"
#include "game/progress/SetManager.h"
#include "game/vehicle/InputSystem.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

TEST_F(ContentRaceTest, TheAutopilotTakesTheArrowsWithoutWritingTheStoredLayout) {
    // Neither layout is the arrow one, so arrowInput turning true later has to come from the
    // pilot, and a pilot that saved its choice would show up as a changed stored value.
    for (int stored : {InputSystem::kTilt, InputSystem::kWheel}) {
        SCOPED_TRACE(stored);
        // Stored before EnterMap because race set-up is what applies the layout.
        SetManager::Instance->ControlType(stored);
        EnterMap(0, Map::Type::No);
        auto* pilot = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        pilot->laneX = content::LayoutOf(0).laneX;
        pilot->rayMask = content::kRayMask;
        const float startX = Car().transform().position().x;
        EXPECT_FALSE(InputSystem::Instance->arrowInput) << "the stored layout is applied at set-up";
        Seconds(3.1f);
        float farthest = 0;
        for (int i = 0; i < 1500; ++i) {
            Steps(1);
            // Keeps the peak sideways offset, not the last one: the car may be back in its
            // starting lane when the loop ends.
            farthest = std::max(farthest, std::fabs(Car().transform().position().x - startX));
        }
        // The live input switch has changed while the stored setting below has not.
        EXPECT_TRUE(InputSystem::Instance->arrowInput);
        EXPECT_GT(farthest, 2.5f) << "it never steered into another lane";
        EXPECT_EQ(SetManager::Instance->ControlType(), stored);
    }
}

}  // namespace
