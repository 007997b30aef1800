// The immediate layer in a real window: pictures from OnGUI land on their window pixels above the
// widgets, blend by alpha, and show new pixels once the picture is touched. With CARDRIVE_SHOTS set
// to a folder, the frame is also saved there as a picture for looking at.

#include <cstdlib>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/GUI.h"
#include "engine/ui/ImmediateGui.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;

class GuiProbe : public engine::Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

// 2 x 2: red, green on the top row; blue, white below.
engine::Picture Checker() {
    engine::Picture p("checker", 2, 2);
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return p;
}

class ImmediateGuiRenderTest : public RenderFixture {
protected:
    // The pass must run before the renderer in the render phase, as in the game.
    void SetUp() override {
        engine = std::make_unique<engine::Engine>();
        std::string error;
        window = testsupport::OpenOffscreenWindow(kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        gui = engine->AddSystem(std::make_unique<engine::ImmediateGui>());
        render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*window));
        render->SetWidgets(
            [](engine::UiDrawList& list) {  // a grey widget over the whole window
                const Color grey(0.5f, 0.5f, 0.5f, 1);
                list.AddQuad({0, 0, 0, 0, grey}, {kWidth, 0, 0, 0, grey}, {kWidth, kHeight, 0, 0, grey},
                             {0, kHeight, 0, 0, grey});
            },
            nullptr);
        render->AddImmediateLayer([this](engine::UiDrawList& list) { gui->Fill(list); }, gui);
        engine::RenderSettings::Current().skyColor = Color::black();
        probe = engine::GameObject::Create("Gui")->AddComponent<GuiProbe>();
    }

    Picture Shot(const char* name) {
        Picture p = Draw();
        if (const char* dir = std::getenv("CARDRIVE_SHOTS"))
            window->SavePng(std::string(dir) + "/" + name + ".png");
        return p;
    }

    engine::ImmediateGui* gui = nullptr;
    GuiProbe* probe = nullptr;
};

TEST_F(ImmediateGuiRenderTest, PicturesDrawAboveTheWidgetsAtTheirPixelsAndFollowChanges) {
    engine::Picture checker = Checker();
    engine::Picture veil("veil", 1, 1);
    veil.rgba = {0, 0, 0, 128};
    probe->draw = [&] {
        engine::GUI::DrawTexture({40, 20, 80, 80}, checker);  // quadrants of 40 x 40 px
        engine::GUI::DrawTexture({200, 100, 60, 60}, veil);
    };
    Picture p = Shot("immediate_layer");
    EXPECT_TRUE(Near(p.At(45, 25), {255, 0, 0}, 8));   // top-left texel
    EXPECT_TRUE(Near(p.At(115, 25), {0, 255, 0}, 8));  // top-right
    EXPECT_TRUE(Near(p.At(45, 95), {0, 0, 255}, 8));   // bottom-left
    EXPECT_TRUE(Near(p.At(115, 95), {255, 255, 255}, 8));
    EXPECT_TRUE(Near(p.At(35, 25), {128, 128, 128}, 2));   // left of the picture: the widget
    EXPECT_TRUE(Near(p.At(45, 105), {128, 128, 128}, 2));  // below it
    EXPECT_TRUE(Near(p.At(230, 130), {64, 64, 64}, 3));    // half black over grey

    // New pixels show once the picture says it changed.
    checker.rgba[0] = 0;
    checker.rgba[2] = 255;
    checker.Touch();
    EXPECT_TRUE(Near(Draw().At(45, 25), {0, 0, 255}, 8));

    // Not asked for in a pass: gone from the window.
    probe->draw = {};
    EXPECT_TRUE(Near(Draw().At(45, 25), {128, 128, 128}, 2));
}

}  // namespace
}  // namespace rendertest
