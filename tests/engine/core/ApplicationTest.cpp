// Asking the application to end: a flag the main loop reads after the frame, asked for from game
// code in the middle of a frame, and gone with the engine.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

TEST(ApplicationTest, AQuitAskedInAFrameIsSeenAfterItAndNotByTheNextEngine) {
    {
        Engine engine;
        EXPECT_FALSE(Application::quitRequested());
        auto* probe = GameObject::Create("Quit")->AddComponent<testsupport::Probe>();
        int framesAfterQuit = -1;
        probe->on["Update"] = [&] {
            if (engine.time.frameCount == 3) Application::Quit();
        };
        probe->on["LateUpdate"] = [&] {
            // The frame that asked still finishes: its late updates run.
            if (Application::quitRequested()) ++framesAfterQuit;
        };
        for (int i = 0; i < 10 && !Application::quitRequested(); ++i) engine.Frame(core_test::kStepFrame);
        EXPECT_TRUE(Application::quitRequested());
        EXPECT_EQ(engine.time.frameCount, 3);
        EXPECT_EQ(framesAfterQuit, 0);
        Application::Quit();  // asking twice is asking once
        EXPECT_TRUE(Application::quitRequested());
    }
    Engine next;
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace engine
