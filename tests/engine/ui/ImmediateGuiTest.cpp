// The immediate-mode layer, headless: the OnGUI pass, press areas that take presses from the input
// queue and from UiDriver before the widgets see them, and pictures turned into a draw list whose
// images follow the pictures' changes.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiDriver.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Runs `draw` in every pass.
class GuiProbe : public Behaviour {
public:
    std::function<void()> draw;
    int passes = 0;
    void OnGUI() override {
        ++passes;
        if (draw) draw();
    }
};

class ImmediateGuiTest : public UiTest {
public:
    ImmediateGuiTest() { gui = engine.AddSystem(std::make_unique<ImmediateGui>()); }

    GuiProbe* AddProbe(std::function<void()> draw = {}) {
        auto* p = GameObject::Create("Gui")->AddComponent<GuiProbe>();
        p->draw = std::move(draw);
        return p;
    }

    // A probe with one press area at `area`, counting the passes it said true in.
    GuiProbe* ButtonProbe(Rect area, int& presses) {
        return AddProbe([area, &presses] { presses += GUI::Button(area) ? 1 : 0; });
    }

    LogCapture logCapture;
    ImmediateGui* gui = nullptr;
};

TEST_F(ImmediateGuiTest, OnGuiRunsOncePerFrameForActiveEnabledStartedBehavioursOnly) {
    GuiProbe* on = AddProbe();
    GuiProbe* disabled = AddProbe();
    disabled->SetEnabled(false);
    GuiProbe* inactive = AddProbe();
    inactive->gameObject().SetActive(false);
    bool insidePass = false;
    AddProbe([&] { insidePass = GUI::inPass(); });
    Frame();
    Frame();
    EXPECT_EQ(on->passes, 2);
    EXPECT_EQ(disabled->passes, 0);
    EXPECT_EQ(inactive->passes, 0);
    EXPECT_TRUE(insidePass);
    EXPECT_FALSE(GUI::inPass());
}

TEST_F(ImmediateGuiTest, CallsOutsideThePassDoNothingAndSaySo) {
    Picture picture("p", 2, 2);
    int presses = 0;
    ButtonProbe({0, 0, 100, 100}, presses);
    Frame();
    GUI::DrawTexture({0, 0, 10, 10}, picture);
    EXPECT_FALSE(GUI::Button({0, 0, 100, 100}));
    EXPECT_TRUE(gui->drawList().empty());
    EXPECT_TRUE(logCapture.HasContaining("ui", "GUI.DrawTexture called outside the OnGUI pass"));
    EXPECT_TRUE(logCapture.HasContaining("ui", "GUI.Button called outside the OnGUI pass"));
}

TEST_F(ImmediateGuiTest, AButtonIsTrueInThePassAfterAPressCompletesInsideIt) {
    int presses = 0;
    ButtonProbe({100, 50, 80, 40}, presses);  // x 100..180, y 50..90 from the top
    Frame();                                  // the area exists from the first pass on

    struct Case {
        const char* name;
        Vector2 down, up;
        int pointerId;
        int want;
    };
    const Case cases[] = {
        {"FingerInside", {120, 60}, {170, 85}, 0, 1},
        {"MouseInside", {101, 51}, {101, 51}, EventSystem::kMousePointerId, 1},
        {"UpOutside", {120, 60}, {300, 60}, 0, 0},
        {"DownOutsideUpInside", {90, 60}, {120, 60}, 0, 0},
        {"BelowTheBottomEdge", {120, 90}, {120, 90}, 0, 0},  // half-open: y = 90 is outside
        {"RightOfTheRightEdge", {180, 60}, {180, 60}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses = 0;
        Push(PointerInput::Kind::Down, c.down, c.pointerId);
        Push(PointerInput::Kind::Move, c.up, c.pointerId);
        Push(PointerInput::Kind::Up, c.up, c.pointerId);
        Frame();
        EXPECT_EQ(presses, c.want);
        Frame();  // a press counts in one pass only
        EXPECT_EQ(presses, c.want);
    }
}

TEST_F(ImmediateGuiTest, APressWaitsForItsUpAcrossFrames) {
    int presses = 0;
    ButtonProbe({0, 0, 50, 50}, presses);
    Frame();
    Push(PointerInput::Kind::Down, {10, 10});
    Frame();
    Frame();
    EXPECT_EQ(presses, 0);
    Push(PointerInput::Kind::Up, {12, 12});
    Frame();
    EXPECT_EQ(presses, 1);
}

TEST_F(ImmediateGuiTest, PressesTakenByAnAreaNeverReachTheWidgetsBelow) {
    // A widget button over the whole left of the screen; the area covers its top-left corner.
    Button* widget = MakeButton("Below", {200, 520}, 400);  // canvas centre: window x 0..400, y 0..400
    Probe(&widget->gameObject(), "Below");
    int widgetClicks = 0;
    widget->onClick.AddListener([&] { ++widgetClicks; });
    int presses = 0;
    ButtonProbe({0, 0, 100, 100}, presses);
    Frame();

    // Inside the area: the immediate layer's alone, through UiDriver as through the queue.
    EXPECT_TRUE(UiDriver::ClickAt(50, 50));
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(widgetClicks, 0);
    Push(PointerInput::Kind::Down, {20, 20});
    Push(PointerInput::Kind::Move, {300, 300});  // a drag out over the widget is still taken
    Push(PointerInput::Kind::Up, {300, 300});
    Frame();
    EXPECT_EQ(widgetClicks, 0);
    EXPECT_THAT(Take(), ::testing::IsEmpty());

    // Beside it the widget gets the press as always.
    EXPECT_TRUE(UiDriver::ClickAt(200, 200));
    Frame();
    EXPECT_EQ(widgetClicks, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(ImmediateGuiTest, OverlappingAreasGiveThePressToTheFirstAskedInThePass) {
    // The full-screen promotion's pattern: the close button first, then the picture it sits on.
    bool closeFirst = true;
    int close = 0, picture = 0;
    AddProbe([&] {
        const Rect pictureRect{100, 100, 400, 300}, closeRect{460, 100, 40, 40};
        if (closeFirst) {
            close += GUI::Button(closeRect) ? 1 : 0;
            picture += GUI::Button(pictureRect) ? 1 : 0;
        } else {
            picture += GUI::Button(pictureRect) ? 1 : 0;
            close += GUI::Button(closeRect) ? 1 : 0;
        }
    });
    Frame();
    EXPECT_TRUE(UiDriver::ClickAt(480, 120));  // on the close button
    Frame();
    EXPECT_EQ(close, 1);
    EXPECT_EQ(picture, 0);
    EXPECT_TRUE(UiDriver::ClickAt(200, 200));  // on the picture only
    Frame();
    EXPECT_EQ(close, 1);
    EXPECT_EQ(picture, 1);
    closeFirst = false;
    EXPECT_TRUE(UiDriver::ClickAt(480, 120));
    Frame();
    EXPECT_EQ(close, 1);
    EXPECT_EQ(picture, 2);
}

TEST_F(ImmediateGuiTest, AnAreaTakesPressesOnlyWhileItIsAskedFor) {
    bool shown = true;
    int presses = 0;
    AddProbe([&] {
        if (shown) presses += GUI::Button({0, 0, 100, 100}) ? 1 : 0;
    });
    GUI::Button({0, 0, 0, 0});  // outside a pass: nothing registered
    Frame();
    EXPECT_EQ(gui->pressAreaCount(), 1);
    shown = false;
    Frame();
    EXPECT_EQ(gui->pressAreaCount(), 0);
    EXPECT_FALSE(UiDriver::ClickAt(50, 50));  // nothing there any more: no widget, no area
    shown = true;
    Frame();
    EXPECT_EQ(presses, 0);
}

TEST(ImmediateGuiAlone, WithoutAnEventSystemTheLayerReadsTheQueueItself) {
    LogCapture logCapture;
    Engine engine;
    engine.AddSystem(std::make_unique<ImmediateGui>());
    int presses = 0;
    auto* probe = GameObject::Create("Gui")->AddComponent<GuiProbe>();
    probe->draw = [&] { presses += GUI::Button({0, 0, 10, 10}) ? 1 : 0; };
    engine.Frame(1.0f / 60);
    engine.input.PushPointer(PointerInput::Kind::Down, 3, 5, 5);
    engine.input.PushPointer(PointerInput::Kind::Up, 3, 5, 5);
    engine.input.PushPointer(PointerInput::Kind::Down, 4, 50, 50);  // nobody's: dropped, not kept
    engine.Frame(1.0f / 60);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(engine.input.pointer.empty());
}

// Pictures ----------------------------------------------------------------------------------------

Picture Solid(const std::string& name, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture p(name, w, h);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = 255;
    }
    return p;
}

TEST_F(ImmediateGuiTest, PicturesBecomeQuadsWithImagesOfTheirPixels) {
    Picture red = Solid("red", 4, 2, 255, 0, 0), blue = Solid("blue", 1, 1, 0, 0, 255);
    AddProbe([&] {
        GUI::DrawTexture({10, 20, 96, 48}, red);
        GUI::DrawTexture({0, 0, Screen::width() * 1.0f, 8}, blue);
    });
    Frame();
    const UiDrawList& list = gui->drawList();
    ASSERT_EQ(list.commands.size(), 2u);
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 20);
    EXPECT_FLOAT_EQ(list.vertices[2].x, 106);  // bottom-right
    EXPECT_FLOAT_EQ(list.vertices[2].y, 68);
    EXPECT_FLOAT_EQ(list.vertices[2].u, 1);
    EXPECT_FLOAT_EQ(list.vertices[2].v, 1);
    EXPECT_FLOAT_EQ(list.vertices[5].x, 1280);
    const UiImage* first = gui->Find(list.commands[0].texture);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(first->rgba, red.rgba);
    const UiImage* second = gui->Find(list.commands[1].texture);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rgba, blue.rgba);
    EXPECT_EQ(gui->imageCount(), 2);

    // Filled into the renderer's list after what is already there.
    UiDrawList out;
    out.AddQuad({}, {}, {}, {});
    gui->Fill(out);
    ASSERT_EQ(out.commands.size(), 3u);
    EXPECT_EQ(out.commands[1].firstIndex, 6u);
    EXPECT_EQ(out.indices[6], 4u);
    EXPECT_EQ(out.commands[2].texture, list.commands[1].texture);
}

TEST_F(ImmediateGuiTest, ImagesFollowThePicturesChanges) {
    Picture picture = Solid("promo", 2, 2, 10, 20, 30);
    Picture* drawn = &picture;
    AddProbe([&] {
        if (drawn) GUI::DrawTexture({0, 0, 50, 50}, *drawn);
    });
    Frame();
    const std::string key = gui->drawList().commands.at(0).texture;
    const std::uint32_t v1 = gui->Find(key)->version;
    Frame();
    EXPECT_EQ(gui->Find(key)->version, v1);  // unchanged: no new copy

    struct Change {
        const char* name;
        std::function<void(Picture&)> apply;
        std::uint8_t wantRed;
        int wantWidth;
    };
    const Change changes[] = {
        {"TouchedInPlace",
         [](Picture& p) {
             p.rgba[0] = 99;
             p.Touch();
         },
         99, 2},
        {"ReplacedByANewPicture", [](Picture& p) { p = Solid("promo", 3, 1, 77, 0, 0); }, 77, 3},
        {"ScaledInPlaceUntouched",
         [](Picture& p) {
             p.width = 1;
             p.height = 3;
         },
         77, 1},
        {"BufferSwappedUntouched",
         [](Picture& p) { std::vector<std::uint8_t>(p.rgba.size(), 5).swap(p.rgba); }, 5, 1},
    };
    std::uint32_t last = v1;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(picture);
        Frame();
        const UiImage* image = gui->Find(gui->drawList().commands.at(0).texture);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->version, last);
        EXPECT_EQ(image->rgba[0], c.wantRed);
        EXPECT_EQ(image->width, c.wantWidth);
        last = image->version;
    }

    // Not drawn in a pass: its slot is given back, and a picture that takes it gets a newer version.
    drawn = nullptr;
    Frame();
    EXPECT_EQ(gui->imageCount(), 0);
    EXPECT_EQ(gui->Find(key), nullptr);
    Picture other = Solid("other", 2, 2, 1, 2, 3);
    drawn = &other;
    Frame();
    ASSERT_EQ(gui->drawList().commands.at(0).texture, key);
    EXPECT_GT(gui->Find(key)->version, last);
    EXPECT_EQ(gui->Find(key)->rgba[0], 1);
}

TEST_F(ImmediateGuiTest, InvalidPicturesAndUnknownKeysDrawNothing) {
    Picture empty("empty", 0, 0);
    Picture broken("broken", 4, 4);
    broken.rgba.resize(3);
    AddProbe([&] {
        GUI::DrawTexture({0, 0, 10, 10}, empty);
        GUI::DrawTexture({0, 0, 10, 10}, broken);
    });
    Frame();
    EXPECT_TRUE(gui->drawList().empty());
    EXPECT_TRUE(logCapture.HasContaining("ui", "\"broken\" of 4x4 has no valid pixels"));
    for (const char* key : {"immediate:0", "immediate:", "immediate:-1", "immediate:1x", "font:0", ""})
        EXPECT_EQ(gui->Find(key), nullptr) << key;
}

}  // namespace
}  // namespace engine::ui_test
