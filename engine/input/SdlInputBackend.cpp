/*
 * Drains the SDL event queue once per frame into the inherited InputState and the engine's pointer
 * input. OnInput clears the last frame's edges, then hands each event to Handle, which translates
 * SDL codes through the lookup functions and drops those without a counterpart. Keys, buttons,
 * axes, focus and acceleration end up in `current`, fingers and the mouse go to the engine as
 * pointers, and window sizes go to Screen. A controller is tracked twice under one SDL instance
 * id: its open handle in `controllers`, its readable state in `current`.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {

// The same mask starts and quits SDL, because SDL counts references per subsystem and each start
// needs its matching quit.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// On false `key` is left unwritten, so callers must test the result before reading it.
bool KeyFor(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_H:
            key = Key::H;
            return true;
        case SDL_SCANCODE_C:
            key = Key::C;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_F3:
            key = Key::F3;
            return true;
        case SDL_SCANCODE_F11:
            key = Key::F11;
            return true;
        case SDL_SCANCODE_RETURN:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            key = Key::Alt;
            return true;
        default:
            return false;
    }
}

// Same contract as KeyFor. Buttons without a GamepadButton, such as the stick clicks, fall to the
// default case and are ignored.
bool ButtonFor(Uint8 sdlButton, GamepadButton& button) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            button = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            button = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            button = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            button = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            button = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            button = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            button = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            button = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            button = GamepadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            button = GamepadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            button = GamepadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            button = GamepadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

bool AxisFor(Uint8 sdlAxis, GamepadAxis& axis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            axis = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            axis = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            axis = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            axis = GamepadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            axis = GamepadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            axis = GamepadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlInputBackend::SdlInputBackend() {
    // Failure is not fatal: while `sdlStarted` is false, OnInput polls nothing and the destructor
    // has nothing to close.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error("input", std::string("SDL input could not start, reading at rest: ") + SDL_GetError());
        return;
    }
    sdlStarted = true;
    // Controllers connected before start-up arrive as SDL_CONTROLLERDEVICEADDED events on the
    // first pump, so they go through the same path as a hot-plug.
    OpenAccelerometers();
}

SdlInputBackend::~SdlInputBackend() {
    if (!sdlStarted) return;
    // Device handles are closed before their subsystems quit, since SDL may free what they point
    // to at shutdown.
    for (OpenController& c : controllers)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c.controller));
    for (void* s : sensors) SDL_SensorClose(static_cast<SDL_Sensor*>(s));
    SDL_QuitSubSystem(kSubsystems);
}

void SdlInputBackend::OpenAccelerometers() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // The type is asked by device index before opening, so gyroscopes and other sensors are
        // never opened here.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* sensor = SDL_SensorOpen(i))
            sensors.push_back(sensor);
        else
            Log::Warning("input", std::string("accelerometer could not be opened: ") + SDL_GetError());
    }
    // One opened sensor is enough; if all of them fail to open, the game sees a device without an
    // accelerometer.
    current.hasAccelerometer = !sensors.empty();
}

void SdlInputBackend::OnInput() {
    // Must come before polling, or it would wipe the edges that this frame's events set. It runs
    // even when SDL did not start.
    current.BeginFrame();
    if (!sdlStarted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void SdlInputBackend::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            current.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Repeats are dropped here because SetKey only compares with the held state: after a
            // focus loss has released a key, a repeat would look like a new press.
            if (!event.key.repeat && KeyFor(event.key.keysym.scancode, key))
                current.SetKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, while for removal, button and axis events
            // it is an instance id; the two must not be mixed.
            ControllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Null for a controller that was never registered, whose events are then ignored. The
            // order of the test below matters: `button` is read only after ButtonFor has written
            // it.
            Gamepad* pad = current.FindGamepad(event.cbutton.which);
            GamepadButton button;
            if (pad && ButtonFor(event.cbutton.button, button))
                InputState::SetButton(*pad, button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL axis values run from -32768 to 32767, so full negative lands just past -1 and
            // ApplyDeadZone clamps it. A value of 16384 becomes about 0.5, then (0.5 - 0.15) /
            // 0.85, about 0.41.
            Gamepad* pad = current.FindGamepad(event.caxis.which);
            GamepadAxis axis;
            if (pad && AxisFor(event.caxis.axis, axis))
                pad->axes[static_cast<size_t>(axis)] =
                    Gamepad::ApplyDeadZone(static_cast<float>(event.caxis.value) / 32767.0f);
            break;
        }
        case SDL_SENSORUPDATE:
            // SDL reports acceleration in m/s², so dividing by standard gravity gives g: a device
            // lying still reads a vector about 1 long.
            if (SDL_SensorGetType(SDL_SensorFromInstanceID(event.sensor.which)) == SDL_SENSOR_ACCEL)
                current.acceleration =
                    Vector3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) *
                    (1.0f / SDL_STANDARD_GRAVITY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event);
            break;
        default:
            break;
    }
}

void SdlInputBackend::HandleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        // SDL sends this for resizes by the user and by the program alike. Finger positions are
        // scaled by this size, so later events in the queue already use the new one.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Screen::SetSize(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            current.SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            current.SetFocus(false);
            break;
        default:
            break;
    }
}

void SdlInputBackend::ControllerAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("input", std::string("controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index serves only for opening and can shift as controllers come and go; the
    // instance id stays the same while connected and is what later events carry.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (current.FindGamepad(id)) {
        SDL_GameControllerClose(controller);  // SDL reference-counts opens; keep only the first
        return;
    }
    controllers.push_back({id, controller});
    // SDL returns null for a controller without a known name, and a std::string must not be
    // assigned a null pointer.
    const char* name = SDL_GameControllerName(controller);
    current.AddGamepad(id).name = name ? name : "";
    Log::Info("input", "controller connected: " + current.FindGamepad(id)->name);
}

void SdlInputBackend::ControllerRemoved(int instanceId) {
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        if (it->id != instanceId) continue;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
        // Erasing invalidates `it`, so the loop has to stop here.
        controllers.erase(it);
        break;
    }
    // Does nothing for an unknown id, so a removal event for a controller that failed to open is
    // harmless.
    current.RemoveGamepad(instanceId);
}

// Maps SDL's 64-bit finger ids to small pointer numbers. The key includes the touch device because
// finger ids are distinct only within one device. An unknown finger gets -1 unless `allocate` is
// set.
int SdlInputBackend::PointerFor(std::int64_t touchId, std::int64_t fingerId, bool allocate) {
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = fingers.find(key); it != fingers.end()) return it->second;
    if (!allocate) return -1;
    auto inUse = [this](int id) {
        for (const auto& entry : fingers)
            if (entry.second == id) return true;
        return false;
    };
    // Takes the lowest free number: with 0, 1 and 2 down, lifting 1 makes the next finger 1 again,
    // while the others keep theirs.
    int id = 0;
    while (inUse(id)) ++id;
    fingers[key] = id;
    return id;
}

void SdlInputBackend::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already taken as mouse events
    const bool down = event.type == SDL_FINGERDOWN;
    // Only a down event may allocate, so a stray move or up cannot start a pointer that never went
    // down.
    const int id = PointerFor(f.touchId, f.fingerId, down);
    if (id < 0) return;  // a finger that went down before this back end existed
    // SDL gives touch positions as fractions of the window, while mouse events come in window
    // coordinates: 0.5 on a width of 1280 becomes 640.
    const float x = f.x * static_cast<float>(Screen::width());
    const float y = f.y * static_cast<float>(Screen::height());
    PointerInput::Kind kind = down                         ? PointerInput::Kind::Down
                              : event.type == SDL_FINGERUP ? PointerInput::Kind::Up
                                                           : PointerInput::Kind::Move;
    Engine::Get().input.PushPointer(kind, id, x, y);
    // The number is freed after the Up is pushed, so the next finger down can reuse it.
    if (kind == PointerInput::Kind::Up) fingers.erase({f.touchId, f.fingerId});
}

void SdlInputBackend::HandleMouse(const SDL_Event& event) {
    // Finger numbers start at 0, so a negative id keeps the mouse apart from them.
    constexpr int kMouse = -1;
    // Moves are passed on whether or not a button is held, so hovering reaches the engine too.
    // Motion must be handled first: the event is a union, and `event.button` below is valid only
    // for button events.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger, already taken as a finger
        Engine::Get().input.PushPointer(PointerInput::Kind::Move, kMouse, static_cast<float>(event.motion.x),
                                        static_cast<float>(event.motion.y));
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    Engine::Get().input.PushPointer(
        event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up, kMouse,
        static_cast<float>(b.x), static_cast<float>(b.y));
}

}  // namespace engine
