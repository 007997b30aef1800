#pragma once
// The player's four settings. Each write is stored at once.
//
// The control type of a player who never chose one follows the device: tilt where the engine
// reports an accelerometer, the arrow buttons where it does not (a desktop played with a mouse, a
// touch screen without a sensor), so steering always works on the first start. A stored choice is
// kept whatever the device; the default itself is not stored, so it follows the device it runs on.

struct Set {
    static constexpr const char* STR_MUTE = "Mute";
    static constexpr const char* STR_MIRRORS = "STR_MIRRORS";
    static constexpr const char* STR_CONTROL = "STR_CONTROL";
    static constexpr const char* STR_CAMERA = "STR_CAMERA";

    Set();

    bool mute = false;        // all game sound silenced
    bool useMirrors = false;  // rear-view mirror shown in races
    int controlType = 0;      // 0 tilt, 1 buttons, 2 on-screen steering wheel

    // The control type a player who never chose one gets on this device.
    static int DefaultControlType();
    int cameraPoint = 0;  // race camera view 0..3

    bool Mute() const { return mute; }
    void Mute(bool value);
    bool UseMirrors() const { return useMirrors; }
    void UseMirrors(bool value);
    int ControlType() const { return controlType; }
    void ControlType(int value);
    int CameraPoint() const { return cameraPoint; }
    void CameraPoint(int value);
};
