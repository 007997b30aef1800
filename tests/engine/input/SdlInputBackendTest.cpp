// The SDL back end, driven by synthetic SDL events (SDL_PushEvent delivers them as-is) and by SDL's
// virtual joystick for hot-plug. SDL runs with events and controllers only: no window is needed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    // The ASSERT_ checks stop a test here before its body runs if SDL or the back end fails to
    // start.
    void SetUp() override {
        // The hint asks SDL to mirror mouse input as finger events. Pushed events are not
        // mirrored, so the click test pushes both halves of such a pair itself.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        engine = std::make_unique<engine::Engine>();
        backend = engine->AddSystem(std::make_unique<engine::SdlInputBackend>());
        ASSERT_TRUE(backend->started());
        engine->AddSystem(std::make_unique<engine::EventSystem>());
        // Events queued during start-up, such as those for controllers already plugged in, would
        // otherwise wait for the first Frame and mix with the ones a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The engine owns the back end, so it has to go while SDL is still initialised; after this
        // the raw backend pointer must not be used.
        engine.reset();
        SDL_Quit();
    }

    // A button in the middle of a 1280x720 canvas that counts its clicks.
    void MakeButton() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        engine::GameObject* go = engine::GameObject::Create("btnProbe", &canvas->transform());
        go->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        // A frame of zero length runs before the centre is looked up, so the new objects have been
        // through the engine once without any time passing.
        engine->Frame(0);
        ASSERT_TRUE(engine::UiDriver::CentreOf("btnProbe", centre));
    }

    // SDL_PushEvent copies the event into the queue and returns 1 on success, 0 if a filter
    // dropped it and a negative value on error. Helpers using ASSERT_ must return void, since the
    // macro leaves with a plain return.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Takes pixels and divides by the Screen size because SDL reports fingers in 0..1: at
    // 1280x720, (640, 360) becomes (0.5, 0.5). The finger id is fixed, so fingers pushed here
    // differ only by their touch device.
    static void Finger(Uint32 type, SDL_TouchID touch, float xPixels, float yPixels) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = 3;
        e.tfinger.x = xPixels / static_cast<float>(engine::Screen::width());
        e.tfinger.y = yPixels / static_cast<float>(engine::Screen::height());
        Push(e);
    }
    // The `which` value tells a real mouse (0 in these tests) from SDL_TOUCH_MOUSEID, which marks
    // a mouse event made from a finger.
    static void MouseButton(Uint32 type, Uint32 which, float x, float y) {
        SDL_Event e{};
        e.button.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        Push(e);
    }
    // Only the scancode is filled in and the keysym's sym stays 0, so these tests rely on keys
    // being matched by physical position.
    static void KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.key.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        Push(e);
    }
    // Pushed events take effect here, so a test pushes first, calls Frame and then reads Input.
    // Events pushed before the same call share one frame.
    void Frame() { engine->Frame(0.02f); }

    // The member has the namespace's name, yet engine:: still finds the namespace, because lookup
    // before :: ignores variables.
    std::unique_ptr<engine::Engine> engine;
    engine::SdlInputBackend* backend = nullptr;
    engine::Vector2 centre;
    int clicks = 0;
};

TEST_F(SdlInputTest, OneClickReachesTheWidgetOnceFromEachKindOfPointer) {
    MakeButton();
    // What SDL delivers for one press of each kind, pushed in one frame.
    struct Press {
        const char* what;
        bool fingerFromMouse, mouseFromFinger, realFinger, realMouse;
    };
    const Press presses[] = {
        {"a finger", false, false, true, false},
        {"a finger with SDL's synthesised mouse", false, true, true, false},
        {"the mouse", false, false, false, true},
        {"the mouse with SDL_HINT_MOUSE_TOUCH_EVENTS fingers", true, false, false, true},
    };
    for (const Press& p : presses) {
        clicks = 0;
        // Press and release go into separate frames. For the rows with a synthesised partner each
        // phase pushes two events, four in all, and still only one click may be counted.
        for (bool down : {true, false}) {
            const Uint32 mouse = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            const Uint32 finger = down ? SDL_FINGERDOWN : SDL_FINGERUP;
            if (p.realMouse) MouseButton(mouse, 0, centre.x, centre.y);
            if (p.fingerFromMouse) Finger(finger, SDL_MOUSE_TOUCHID, centre.x, centre.y);
            if (p.realFinger) Finger(finger, 1, centre.x, centre.y);
            if (p.mouseFromFinger) MouseButton(mouse, SDL_TOUCH_MOUSEID, centre.x, centre.y);
            Frame();
        }
        EXPECT_EQ(clicks, 1) << p.what;
    }
}

// Calls the back end's Handle directly, without the queue or a Frame, so the pointer list can be
// inspected after each single event.
TEST_F(SdlInputTest, FingersGetSmallIdsInWindowPixels) {
    auto handle = [this](Uint32 type, SDL_TouchID touch, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = touch;
        // Every finger has the same fingerId, so only the touch device tells them apart; an id
        // table keyed on fingerId alone would merge the first two steps.
        e.tfinger.fingerId = 1234567;
        e.tfinger.x = x;
        e.tfinger.y = y;
        backend->Handle(e);
    };
    using Kind = engine::PointerInput::Kind;
    // The order matters: device 1 takes id 0 and device 2 takes id 1, then lifting device 1 frees
    // 0 while 1 stays in use, so device 5 gets 0 and not 2.
    const struct {
        Uint32 type;
        SDL_TouchID touch;
        float x, y;  // normalised, as SDL reports fingers
        Kind kind;
        int id;
        float px, py;  // window pixels at 1280x720
    } steps[] = {
        {SDL_FINGERDOWN, 1, 0.5f, 0.5f, Kind::Down, 0, 640, 360},
        {SDL_FINGERDOWN, 2, 0.25f, 0.1f, Kind::Down, 1, 320, 72},
        {SDL_FINGERMOTION, 2, 0.5f, 0.25f, Kind::Move, 1, 640, 180},
        {SDL_FINGERUP, 1, 0.5f, 0.5f, Kind::Up, 0, 640, 360},
        {SDL_FINGERDOWN, 5, 0, 1, Kind::Down, 0, 0, 720},  // a freed id is taken again
    };
    for (const auto& s : steps) {
        // No frame runs between steps, so the previous entry is removed by hand to make the size
        // check mean one new event per step.
        engine->input.pointer.clear();
        handle(s.type, s.touch, s.x, s.y);
        ASSERT_EQ(engine->input.pointer.size(), 1u);
        const engine::PointerInput& p = engine->input.pointer[0];
        EXPECT_EQ(p.kind, s.kind);
        EXPECT_EQ(p.pointerId, s.id);
        EXPECT_FLOAT_EQ(p.x, s.px);
        EXPECT_FLOAT_EQ(p.y, s.py);
    }
    engine->input.pointer.clear();
    handle(SDL_FINGERMOTION, 9, 0.5f, 0.5f);  // a finger that went down before the back end existed
    EXPECT_TRUE(engine->input.pointer.empty());
}

TEST_F(SdlInputTest, KeysAreHeldPressedAndReleasedPerFrame) {
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F13);  // a key the game does not read
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Up));
    EXPECT_TRUE(Input::GetKeyDown(Key::Up));
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, true);
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Up));
    EXPECT_FALSE(Input::GetKeyDown(Key::Up)) << "a repeat is no press";
    KeyEvent(SDL_KEYUP, SDL_SCANCODE_UP);
    // The right Alt key has to read as the general Key::Alt.
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RALT);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Up));
    EXPECT_TRUE(Input::GetKeyUp(Key::Up));
    EXPECT_TRUE(Input::GetKey(Key::Alt));
    // A frame without events shows that the release edge lasts a single frame.
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Up));
}

TEST_F(SdlInputTest, WindowEventsReachScreenFocusAndQuit) {
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    // W goes down and is never released by an event, so only the loss of focus below can end the
    // hold.
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
    Frame();
    EXPECT_EQ(engine::Screen::width(), 800);
    EXPECT_EQ(engine::Screen::height(), 600);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(Input::focusLost());
    EXPECT_FALSE(Input::focused());
    EXPECT_FALSE(Input::GetKey(Key::W)) << "the key-up goes to another window";
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(Input::focusGained());
    EXPECT_FALSE(Input::focusLost());
    EXPECT_FALSE(Input::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    // The second frame brings no new quit event, so the flag must outlive the frame that set it,
    // unlike the key and focus edges.
    Frame();
    EXPECT_TRUE(Input::quitRequested()) << "a quit request stays";
}

TEST_F(SdlInputTest, ControllersHotPlugAndReport) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // The game controller type lets SDL treat the virtual device as a controller without a mapping
    // supplied here, and the full axis and button counts let SDL's controller constants serve as
    // raw indices below.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(Input::gamepads().size(), 1u);
    EXPECT_EQ(Input::gamepads()[0].name, "Test Pad");

    // SDL finds only opened joysticks by instance id, so a non-null result also shows that the
    // back end opened the device and reports SDL's instance id as the pad's id.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(Input::gamepads()[0].id);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // Triggers take the raw joystick range: -30000 is near rest.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -30000);
    // The virtual values set above reach the back end only when SDL updates its joysticks, so they
    // are read after this frame.
    Frame();
    const engine::Gamepad& pad = Input::gamepads()[0];
    EXPECT_TRUE(pad.GetButtonDown(GamepadButton::Start));
    EXPECT_FLOAT_EQ(pad.GetAxis(GamepadAxis::LeftX), -1);
    // SDL maps a trigger's raw range onto 0..32767, so -30000 comes to about 2768 / 65535 = 0.04
    // of full travel, which must read as rest.
    EXPECT_FLOAT_EQ(pad.GetAxis(GamepadAxis::RightTrigger), 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    // The pad is fetched afresh after the frame instead of reusing the earlier reference, which is
    // tied to an entry in a list that frames may change.
    EXPECT_TRUE(Input::gamepads()[0].GetButton(GamepadButton::Start));
    EXPECT_FALSE(Input::gamepads()[0].GetButtonDown(GamepadButton::Start));
    EXPECT_FLOAT_EQ(Input::gamepads()[0].GetAxis(GamepadAxis::RightTrigger), 1);

    // Detaching takes the device index returned by the attach call, not the instance id used to
    // find the stick.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Frame();
    EXPECT_TRUE(Input::gamepads().empty());
}

// No device has instance id 99, so the button event must neither create a gamepad entry nor
// disturb the frame.
TEST_F(SdlInputTest, EventsOfUnknownControllersAreIgnored) {
    SDL_Event e{};
    e.cbutton.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 99;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(e);
    Frame();
    EXPECT_TRUE(Input::gamepads().empty());
}

}  // namespace
